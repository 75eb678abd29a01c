#include "send_words.h"

#include "address_lookup.h"
#include "socket_errors.h"

std::string hostForMessage(const std::string &host)
{
    return escapeControlCharacters(QString::fromStdString(host)).toStdString();
}

std::string errorForMessage(int errorCode)
{
    return socketErrorDescription(errorCode).toStdString();
}
