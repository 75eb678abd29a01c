#include "mac_search.h"

#include <QStringList>

QString FormatMac(const MacAddress &mac)
{
    QStringList pairs;
    for (const quint8 byte : mac)
        pairs.append(QString::number(byte, 16).rightJustified(2, u'0').toUpper());
    return pairs.join(u'-');
}

QString FindMacAddress(std::size_t listedCount, const MacQueryFunction &query)
{
    QString text;
    std::size_t index = 0;
    do {
        const MacQuery answer = query(index);
        if (answer.ok)
            text = FormatMac(answer.mac);
        ++index;
    } while (index < listedCount && text == ZeroMacText);
    return text;
}

QString FindMacAddress(std::span<const MacQuery> answers)
{
    return FindMacAddress(answers.size(), [answers](std::size_t index) {
        return index < answers.size() ? answers[index] : MacQuery{};
    });
}
