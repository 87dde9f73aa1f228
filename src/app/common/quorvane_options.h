// The user's own choices that outlive a run, "config/options.xml": the current profile, music
// and sound switches and volumes, the video mode, cheats and logging.
//
// The object keeps the parsed document, so saving writes the new values into the same
// document and leaves every element it does not know, and the order of the elements, as they
// were. The file looks like this (values are the texts of their elements; a bool is 1 or 0):
//
//     <options>
//       <sounds><music><on>0</on><volume>100</volume></music>
//               <sound><on>0</on><volume>100</volume></sound></sounds>
//       <video><use_defaults>1</use_defaults><fullscreen>0</fullscreen>
//              <resolution>1</resolution></video>
//       <game><profile>Guest</profile><cheat>0</cheat><logging>1</logging>
//             <log_level>0</log_level></game>
//     </options>
//
// Created and loaded first of all at start-up, saved back after it; then read and changed on
// the render thread only.
#ifndef QV_APP_COMMON_QUORVANE_OPTIONS_H
#define QV_APP_COMMON_QUORVANE_OPTIONS_H

#include <string>

#include "zul/xml.h"

namespace game {

struct VideoOptions {
    // 0: 800 x 600, 1: 1024 x 768.
    enum Resolution { eRes800x600 = 0, eRes1024x768 = 1 };
};

class QuorvaneOptions {
public:
    QuorvaneOptions() = default;
    QuorvaneOptions(const QuorvaneOptions&) = delete;
    QuorvaneOptions& operator=(const QuorvaneOptions&) = delete;

    // Reads the file into the document and the fields, then applies the logging options to
    // both log streams. A file that does not exist is no error: the document becomes the
    // default one (the defaults above, but the log level 1) and the fields are read from it,
    // so that the next save writes a whole file. A file that is not XML throws qvx::QuorvaneExceptionBase (path + " not
    // found!"), so does one that save would not write back as it was read (path + ": its
    // elements are not closed in order"); a root other than "options" or a missing element throws
    // qvx::XmlTagNoFoundException; a bool other than "0"/"1" or a bad number throws the
    // reader's conversion error. Values read before a failing element stay in the fields.
    void load(const std::string& path);
    // Writes the fields into the document (creating missing elements; "cheat" and "log_level"
    // are kept as the file had them) and the document to path, replacing the file whole.
    // Nothing is written when nothing was loaded, or when the file cannot be written.
    void save(const std::string& path);

    // The document's text as save would write it ("" when nothing was loaded).
    std::string toString() const { return document.toString(); }

    std::string profile = "Guest";
    bool cheat = false;
    bool logging = true;
    int logLevel = 0;
    bool musicOn = false;
    int musicVolume = 100;
    bool soundOn = false;
    int soundVolume = 100;
    bool useDefaults = true;
    bool fullscreen = false;
    int resolution = VideoOptions::eRes1024x768;

private:
    void applyLogging() const;

    zul::xml::SimpleXmlParser document;
};

}  // namespace game

#endif
