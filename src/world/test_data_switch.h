// The test-data switch of the play screen (Ctrl+M, kept in the saved game's header): while it
// is on, descriptions show the values a tester needs (positions, ids, scores, hidden skills).
#ifndef QV_WORLD_TEST_DATA_SWITCH_H
#define QV_WORLD_TEST_DATA_SWITCH_H

// Off at start.
extern bool show_test_data;

#endif
