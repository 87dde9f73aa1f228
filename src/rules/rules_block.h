// The rules data block of start-up: the balance files under "assets/balance/" read into the
// rule tables in their fixed order, then checked, and freed again at shut-down. Start-up runs
// it between the dump of the user configuration and the pictures of weapons and armour; the
// data tools run it in a data folder to check an edit. Paths are relative to the working
// directory.
#ifndef QV_RULES_RULES_BLOCK_H
#define QV_RULES_RULES_BLOCK_H

#include <string>
#include <vector>

// Runs the block: each loader after its splash text ("Loading weapons...", shown through the
// display service), then check_rules_data. A loader whose file is missing logs its lines and
// the next one runs; the check then stops start-up. Exceptions of the loaders (a missing
// required tag, a bad number, an invalid unit template) and of the check leave at once.
void load_rules_data();

// The load-time check of the rule tables: every table was read from its file and holds at
// least the records the game indexes by id; record n of the weapons, shields and armour has
// id n and template n type n; a race's minhp is at most its maxhp and its natural weapon is a
// weapon; a template's race, weapons, shield and armour pieces are records of their tables and
// its first weapon has a weapon-skill record; every skill set and effect set a race or
// template names is defined in its set file (a set file that was not read only warns); every
// unit skill id has a record. Returns the lines of what it checked (one per table, race and
// template), for tools to print; throws qvx::QuorvaneExceptionBase at the first failure, its
// message naming the file and the record.
std::vector<std::string> check_rules_data();

// Frees the rule tables in the shut-down order, writing each step's Info line first.
void release_rules_data();

#endif
