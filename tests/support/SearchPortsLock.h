#pragma once

// The network search uses the fixed ports 4950 and 4951; test programs
// running side by side take turns through a lock file next to the program.
// Within one program the lock may be taken again while it is held (a fixture
// and the rig it uses): it is released when the last holder goes.
class SearchPortsLock
{
public:
    SearchPortsLock();
    ~SearchPortsLock();
    SearchPortsLock(const SearchPortsLock &) = delete;
    SearchPortsLock &operator=(const SearchPortsLock &) = delete;
};
