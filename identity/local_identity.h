#pragma once

#include <string>

// This computer's host name and the first IPv4 address that the system's
// lookup of that name lists (loopback included). On true, hostName and
// ipv4Text are set and reason is untouched. On false, ipv4Text is empty and
// reason says why, or stays as it was for a failure without a text; hostName
// is untouched when the name itself could not be read.
bool getLocalHostInfo(std::string &hostName, std::string &ipv4Text, std::string &reason);

// The MAC text ("00-1A-2B-3C-4D-5E") of the first network interface, in the
// system's order, with a non-zero hardware address; "00-00-00-00-00-00" when
// every interface that answered has none; empty when the first query failed.
std::string localMacAddress();
