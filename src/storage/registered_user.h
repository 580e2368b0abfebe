#pragma once

#include <string>

namespace quorvant {

// The owner and organization the system has on record for this user, which
// the first run takes as "Name" and "Organization". Either may be empty.
struct RegisteredUser {
    std::string owner;
    std::string organization;
};

// On Windows the registered owner and organization of the machine
// ("Software\Microsoft\Windows\CurrentVersion", then
// "Software\Microsoft\Windows NT\CurrentVersion"); elsewhere the full name of
// the user's account and no organization. Never fails: what cannot be found
// is empty.
RegisteredUser SystemRegisteredUser();

} // namespace quorvant
