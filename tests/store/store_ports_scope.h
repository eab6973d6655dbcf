// Changes the store's ports for one test; the ports of before come back at
// its end.
#pragma once

#include "store/ports.h"

#include <functional>

namespace kivotest {

class StorePortsScope {
public:
    explicit StorePortsScope(const std::function<void(StorePorts&)>& change) : saved_(InstalledStorePorts()) {
        StorePorts ports = saved_;
        change(ports);
        InstallStorePorts(std::move(ports));
    }
    ~StorePortsScope() { InstallStorePorts(saved_); }
    StorePortsScope(const StorePortsScope&) = delete;
    StorePortsScope& operator=(const StorePortsScope&) = delete;

private:
    StorePorts saved_;
};

}  // namespace kivotest
