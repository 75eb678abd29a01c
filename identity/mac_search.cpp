#include "mac_search.h"

#include <QStringList>

QString formatMac(const MacAddress &mac)
{
    QStringList pairs;
    for (const quint8 byte : mac)
        pairs.append(QString::number(byte, 16).rightJustified(2, u'0').toUpper());
    return pairs.join(u'-');
}

QString findMacAddress(std::size_t listedCount, const MacQueryFunction &query)
{
    QString text;
    std::size_t index = 0;
    do {
        const MacQuery answer = query(index);
        if (answer.ok)
            text = formatMac(answer.mac);
        ++index;
    } while (index < listedCount && text == ZeroMacText);
    return text;
}

QString findMacAddress(std::span<const MacQuery> answers)
{
    return findMacAddress(answers.size(), [answers](std::size_t index) {
        return index < answers.size() ? answers[index] : MacQuery {};
    });
}
