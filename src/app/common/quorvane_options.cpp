/*
 * Loads the player options from an XML file into the QuorvaneOptions fields, applies the logging
 * settings to both logs, and writes the fields back into the kept document. load must come first,
 * because save writes nothing while the document has no root. A missing file is not an error: the
 * built-in default text is parsed instead. save only changes the elements it writes and adds any
 * that are missing, so whatever else the document holds is written out as it was read.
 */
#include "app/common/quorvane_options.h"

#include <sys/stat.h>

#include "app/common/xml_util.h"
#include "rules/xml_enum_readers.h"
#include "rules/xml_readers.h"
#include "world/exceptions.h"
#include "zul/log.h"
#include "zul/platform.h"

namespace game {

namespace {

// The options a first start writes. Its log level is Info, what a player's log needs (a
// tester sets 0 for the Debug lines); the text ends at the root's end tag, since the parser
// takes anything after it for a broken document.
const char* const kDefaultDocument =
    "<options>\n"
    "  <sounds>\n"
    "    <music><on>0</on><volume>100</volume></music>\n"
    "    <sound><on>0</on><volume>100</volume></sound>\n"
    "  </sounds>\n"
    "  <video><use_defaults>1</use_defaults><fullscreen>0</fullscreen>"
    "<resolution>1</resolution></video>\n"
    "  <game><profile>Guest</profile><cheat>0</cheat><logging>1</logging>"
    "<log_level>1</log_level></game>\n"
    "</options>";

// Any stat failure counts as absent, not only a missing file, so an unreadable path also falls
// back to the default options.
bool file_exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

const char* bool_text(bool value) { return value ? "1" : "0"; }

}  // namespace

void QuorvaneOptions::load(const std::string& path) {
    zul::xml::XmlElementPtr root;
    if (!file_exists(path)) {
        ZUL_LOG_INFO("game::QuorvaneOptions::load")
            << path << " does not exist: the default options are used";
        // The default text's root is not checked, because it is known to be "options".
        document.parse(kDefaultDocument);
        root = document.getRoot();
    } else {
        // The fields are read from the document as save will write it.
        root = qvx::read_document_for_saving(document, path);
        if (root->getTagName() != "options")
            throw qvx::XmlTagNoFoundException(path, "options");
    }

    // The elements are read in order: sounds, then video, then game.
    const zul::xml::XmlElementPtr sounds = get_required_xml_child(root, "sounds");
    const zul::xml::XmlElementPtr music = get_required_xml_child(sounds, "music");
    read_child_bool(music, "on", musicOn);
    read_child_int(music, "volume", musicVolume);
    const zul::xml::XmlElementPtr sound = get_required_xml_child(sounds, "sound");
    read_child_bool(sound, "on", soundOn);
    read_child_int(sound, "volume", soundVolume);
    const zul::xml::XmlElementPtr video = get_required_xml_child(root, "video");
    read_child_bool(video, "use_defaults", useDefaults);
    read_child_bool(video, "fullscreen", fullscreen);
    read_child_int(video, "resolution", resolution);
    const zul::xml::XmlElementPtr gameElement = get_required_xml_child(root, "game");
    read_child_string(gameElement, "profile", profile);
    // cheat is reset first, and any exception while reading it leaves it false instead of stopping
    // load.
    cheat = false;
    try {
        try_read_child_bool(gameElement, "cheat", cheat);
    } catch (const std::exception&) {
        cheat = false;
    }
    read_child_bool(gameElement, "logging", logging);
    read_child_int(gameElement, "log_level", logLevel);
    // The logs are set at once, so they follow the file's settings from load onward.
    applyLogging();
}

void QuorvaneOptions::applyLogging() const {
    for (zul::LogStream* log : {&zul::get_log(), &zul::get_err_log()}) {
        // Each log is changed under zul's log mutex, so enabled and threshold are switched
        // together.
        std::lock_guard<std::recursive_mutex> guard(zul::log_mutex());
        log->enabled = logging;
        log->threshold = logLevel;
    }
}

void QuorvaneOptions::save(const std::string& path) {
    const zul::xml::XmlElementPtr root = document.getRoot();
    // When nothing was loaded there is no document to write, and save returns without any log
    // line.
    if (!root)
        return;
    const zul::xml::XmlElementPtr sounds = get_or_add_xml_child(root, "sounds");
    const zul::xml::XmlElementPtr music = get_or_add_xml_child(sounds, "music");
    qvx::write_xml_value(music, "on", bool_text(musicOn));
    qvx::write_xml_value(music, "volume", std::to_string(musicVolume));
    const zul::xml::XmlElementPtr sound = get_or_add_xml_child(sounds, "sound");
    qvx::write_xml_value(sound, "on", bool_text(soundOn));
    qvx::write_xml_value(sound, "volume", std::to_string(soundVolume));
    const zul::xml::XmlElementPtr video = get_or_add_xml_child(root, "video");
    // cheat and log_level are never written back, so the document keeps whatever values the file
    // held for them.
    qvx::write_xml_value(video, "fullscreen", bool_text(fullscreen));
    qvx::write_xml_value(video, "resolution", std::to_string(resolution));
    qvx::write_xml_value(video, "use_defaults", bool_text(useDefaults));
    const zul::xml::XmlElementPtr gameElement = get_or_add_xml_child(root, "game");
    qvx::write_xml_value(gameElement, "profile", profile);
    qvx::write_xml_value(gameElement, "logging", bool_text(logging));
    // The whole document is written, elements not read here included. A failed write only logs a
    // Warning, and the fields keep their new values.
    if (!zul::platform::replace_file(path, document.toString()))
        ZUL_LOG_WARNING("game::QuorvaneOptions::save") << path << " could not be written";
}

}  // namespace game
