// The web service's settings in config/config.ini: defaults, and bad values replaced with a
// Warning.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/common/quorvane_config.h"
#include "zul/log_capture.h"
#include "support/temp_dir.h"

namespace {

struct WebSetting {
    const char* file;  // config.ini's text
    std::string host;
    std::int32_t development;
    std::string ca_file;
    std::int32_t timeout;
    bool warned;
};

TEST(QuorvaneConfigTest, WebServiceSettings) {
    const WebSetting cases[] = {
        {"OTHER = 1", "localhost:8443", 0, "", 30, false},
        {"QVBS_HOST = example.test:9000\nDEVELOPMENT = 1\nQVBS_CA_FILE = certs/ca.pem\n"
         "QVBS_TIMEOUT = 5",
         "example.test:9000", 1, "certs/ca.pem", 5, false},
        {"DEVELOPMENT = -3", "localhost:8443", -3, "", 30, false},
        {"DEVELOPMENT = yes", "localhost:8443", 0, "", 30, true},
        {"DEVELOPMENT = 1.5", "localhost:8443", 0, "", 30, true},
        {"QVBS_TIMEOUT = 0", "localhost:8443", 0, "", 30, true},
        {"QVBS_TIMEOUT = -2", "localhost:8443", 0, "", 30, true},
        {"QVBS_TIMEOUT = 2s", "localhost:8443", 0, "", 30, true},
        {"QVBS_TIMEOUT = 99999999999", "localhost:8443", 0, "", 30, true},
    };
    for (const WebSetting& setting : cases) {
        SCOPED_TRACE(setting.file);
        qvtest::TempDir dir;
        configuration = std::make_shared<QuorvaneConfig>(dir.write("config.ini", setting.file));
        qvtest::LogCapture log;
        EXPECT_EQ(setting.host, get_battle_server_host());
        EXPECT_EQ(setting.development, get_config_development());
        EXPECT_EQ(setting.ca_file, get_config_ca_file());
        EXPECT_EQ(setting.timeout, get_config_request_timeout());
        EXPECT_EQ(setting.warned, log.contains("[Warning]")) << log.text();
        configuration.reset();
    }
    // Without a configuration object: the defaults.
    EXPECT_EQ("localhost:8443", get_battle_server_host());
    EXPECT_EQ(0, get_config_development());
    EXPECT_EQ("", get_config_ca_file());
    EXPECT_EQ(30, get_config_request_timeout());
}

}  // namespace
