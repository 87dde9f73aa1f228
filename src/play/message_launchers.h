// The play screen's side of the engine's questions and messages: each makes its dialog over
// the map view on the back buffer, runs it modally (launch_dialog) and answers what the player
// chose. In a computer player's turn every one answers as accepted at once.
#ifndef QV_PLAY_MESSAGE_LAUNCHERS_H
#define QV_PLAY_MESSAGE_LAUNCHERS_H

#include <string>
#include <vector>

#include "app/common/turn_services.h"

// The 320 x 240 question, "Ok" above "Cancel".
bool show_large_yes_no_dialog(const std::string& question);
// The 480 x 360 board with the text under the title.
void show_board_text_dialog(const std::string& title, const std::string& text);

// The picture message of the layout's normal (size 0) or large (1) dialog with "Ok"; the
// question has "Ok" and "Cancel"; the objective's message is tagged "objective"; the message
// with several pictures shows one a page.
void show_picture_message(const std::string& title, const std::string& text, const qvx::DialogPicture& picture,
                          int size);
bool show_picture_question(const std::string& title, const std::string& text, const qvx::DialogPicture& picture,
                           int size);
void show_objective_message(const std::string& title, const std::string& text, const qvx::DialogPicture& picture,
                            int size);
void show_picture_message_with_image(const std::string& title, const std::string& text,
                                     const std::vector<qvx::DialogPicture>& pictures, int size);

// The answers offered in a list under the question; the index chosen (the first answer
// unless the player picks another).
int show_question_with_answers(const std::string& question, const std::vector<std::string>& options);

// The map's event questions, in the normal picture dialog: "Sacrifice for <mana> mana?" with
// the skull pile; "Sell "/"Buy " <count> " slaves for " <price> " gold?" with the prisoner;
// the halfling merchants' food cart at the price, with the slinger.
bool ask_sacrifice_for_mana(int mana);
bool ask_slave_trade(int count, int price, bool selling);
bool ask_food_cart_price(int price);

// A message picture: an image file (drawn without its alpha channel) or a unit picture of the
// "units_v2" datafile (with it). A missing one is an empty picture.
qvx::DialogPicture image_file_picture(const std::string& path);
qvx::DialogPicture unit_picture(const std::string& name);

#endif
