#pragma once

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Standin.h"

namespace vmkmgmt_standin {

// The library's one state; its mutex is recursive so that a test's handler may call back in.
struct State {
    std::recursive_mutex mutex;
    bool loaded = false;
    Scenario scenario;
    std::string loadError; // a scenario the environment named but that could not be read
    uint64_t nextHandle = 0x1000;
    uint64_t generation = 0;
    std::map<uint64_t, Session> sessions; // the open ones, by handle (handles only grow)
    bool recording = false;
    std::vector<std::string> journal;
    FILE* journalFile = nullptr;
    size_t overruns = 0;
    Seams seams;
};

State& state();
int init(const void* signature, uint64_t reserved, uint64_t* handle);
int invokeWithArguments(uint64_t handle, uint64_t reserved, uint64_t callback, int count, va_list arguments);
int destroy(uint64_t handle);
// Replaces the scenario (handles of the old one fail from now on) and starts recording the journal.
void load(Scenario scenario);
// Back to the state before the first call: the environment decides again.
void reloadFromEnvironment();

} // namespace vmkmgmt_standin
