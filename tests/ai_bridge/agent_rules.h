// The agents' rules for the bridge's tests: the agents library reads its rules once per process
// from "assets/ai/default/" in the working folder, so each test program loads its own before
// any test runs (a global environment) from a temporary data folder, then works in the source
// folder again.
#ifndef QV_TESTS_AI_BRIDGE_AGENT_RULES_H
#define QV_TESTS_AI_BRIDGE_AGENT_RULES_H

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "qv_ai_agents"
#include "support/temp_dir.h"

namespace qvtest {

class AgentRulesEnvironment : public ::testing::Environment {
public:
    explicit AgentRulesEnvironment(std::string kingRules) : kingRules_(std::move(kingRules)) {}
    void SetUp() override {
        folder_ = std::make_unique<TempDir>();
        folder_->write("assets/ai/default/king.rules", kingRules_);
        for (const char* lord : {"treasurer", "warlord", "diplomat"})
            folder_->write(std::string("assets/ai/default/") + lord + ".rules", "");
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::current_path(folder_->path());
        qv_ai_load_rule_libraries();
        std::filesystem::current_path(before);
    }
    void TearDown() override { folder_.reset(); }

private:
    std::string kingRules_;
    std::unique_ptr<TempDir> folder_;
};

}  // namespace qvtest

#endif
