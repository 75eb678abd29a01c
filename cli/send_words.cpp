/*
 * Turns a host and an error number into the text telequill-send's messages show.
 */
#include "send_words.h"

#include "address_lookup.h"
#include "socket_errors.h"

std::string hostForMessage(const std::string &host)
{
    return escapeControlCharacters(host);
}

std::string errorForMessage(int errorCode)
{
    return socketErrorDescription(errorCode);
}
