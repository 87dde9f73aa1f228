#include "world/test_data_switch.h"

bool show_test_data = false;
