#pragma once
// The side services that start-up opens, in its order, before the program
// acts on its command line: the address data source, the move of personal
// information kept in an older form, the sound and video devices, the
// profile methods library, and the one-time add-on information. The parts of
// the program that provide them override these; until one does, its step
// does nothing and says nothing. Each step reports its own failures through
// the notifier and start-up goes on.

#include <string>

namespace lawcrate {

class Notifier;

class StartupServices {
  public:
    virtual ~StartupServices() = default;

    virtual void openAddressSource(Notifier&) {}
    virtual void migratePersonalInformation(const std::string& /*dataFolder*/) {}
    virtual void openMediaDevices(Notifier&) {}
    virtual void loadProfileMethods() {}
    virtual void offerAddOnInformation(const std::string& /*settingsPath*/) {}

    // Every step in start-up's order.
    void openAll(Notifier& notifier, const std::string& dataFolder,
                 const std::string& settingsPath) {
        openAddressSource(notifier);
        migratePersonalInformation(dataFolder);
        openMediaDevices(notifier);
        loadProfileMethods();
        offerAddOnInformation(settingsPath);
    }
};

} // namespace lawcrate
