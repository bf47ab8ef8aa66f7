#include "devicelink/ETR_Switch2.h"

ETR_Switch2::ETR_Switch2() : EthernetLink(5000, true) {}
