/*
 * Answers the master's Ethernet-only text commands: network readings and settings under
 * ":ETHERNET:CONFIG:", the port mask, SP6T states, unit address, power-up memory, counters,
 * firmware and reset. answerEthernetCommand tries the command families in a fixed order and
 * returns nullopt for anything it does not recognise, so answerText falls back to the module's
 * refusal. A recognised keyword with a value it rejects is answered "0". The helpers check values:
 * decimal takes plain digits within bounds, isDotted four such fields of 0..255, and closedText a
 * value ending in ";".
 */
#include "sim/SimUnit.h"

#include <QStringList>

namespace {
bool is(const QString &s, const char *t) { return s.compare(QLatin1String(t), Qt::CaseInsensitive) == 0; }
bool starts(const QString &s, const char *head) { return s.startsWith(QLatin1String(head), Qt::CaseInsensitive); }

std::optional<int> decimal(const QString &text, int lo, int hi)
{
    // At most nine digits always fits an int, so toInt cannot overflow; signs, spaces and empty
    // text fail the digit loop.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int v = text.toInt();
    if (v < lo || v > hi)
        return std::nullopt;
    return v;
}

bool isDotted(const QString &text)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return false;
    for (const QString &p : parts)
        if (!decimal(p, 0, 255))
            return false;
    return true;
}

// A text setting is closed by ";".
std::optional<QString> closedText(const QString &value)
{
    if (!value.endsWith(u';'))
        return std::nullopt;
    // Only the final ";" is removed, so "a;b;" stores "a;b".
    return value.chopped(1);
}

QString flag(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }
} // namespace

// The network-settings, port-mask, counter and unit commands the Ethernet
// operations send. Keywords are matched without regard to letter case, as the
// unit does; a value it cannot take is answered "0".
std::optional<QString> SimUnit::answerEthernetCommand(const QString &c)
{
    // Accepted settings are stored and then answered with refuseSettingsReply(), so while settings
    // are refused the value still changes but the answer is "0".
    const QString ok = refuseSettingsReply();
    const QString no = QStringLiteral("0");
    SimNetwork &n = network;

    // --- readings ---
    static const char kRead[] = ":ETHERNET:CONFIG:";
    // Readings are checked before settings because both share the prefix; a reading is told apart
    // by its trailing "?".
    if (starts(c, kRead) && c.endsWith(u'?')) {
        // sizeof counts the closing NUL, hence the -1; ":ETHERNET:CONFIG:IP?" gives key "IP".
        const QString key = c.mid(int(sizeof kRead) - 1).chopped(1);
        if (is(key, "IP"))
            return n.ipAddress;
        if (is(key, "SM"))
            return n.subnetMask;
        if (is(key, "NG"))
            return n.gateway;
        if (is(key, "LISTEN"))
            return n.currentIp + u';' + n.currentMask + u';' + n.currentGateway;
        if (is(key, "MAC")) {
            // Each byte becomes two upper-case hex digits joined by "-", so the default MAC reads
            // "00-1D-C4-01-02-03".
            QStringList bytes;
            for (uint8_t b : n.mac)
                bytes << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
            return bytes.join(u'-');
        }
        if (is(key, "PWD"))
            return n.password;
        if (is(key, "SSHLoginName"))
            return n.sshLoginName;
        if (is(key, "DHCPHostName"))
            return n.dhcpHostName;
        if (is(key, "SSHPORT"))
            return QString::number(n.sshPort);
        if (is(key, "HTPort"))
            return QString::number(n.httpPort);
        if (is(key, "TELNETPORT"))
            return QString::number(n.telnetPort);
        if (is(key, "DHCPENABLED"))
            return flag(n.useDhcp);
        if (is(key, "PWDENABLED"))
            return flag(n.passwordRequired);
        // An unknown reading key gets no answer instead of reaching the settings below.
        return std::nullopt;
    }

    // --- settings ---
    if (is(c, ":ETHERNET:CONFIG:INIT")) {
        ++ethernetInits;
        return ok;
    }
    if (starts(c, kRead)) {
        const QString rest = c.mid(int(sizeof kRead) - 1);
        const qsizetype colon = rest.indexOf(u':');
        if (colon < 0)
            return std::nullopt;
        const QString key = rest.left(colon);
        const QString value = rest.mid(colon + 1);
        // Each lambda stores value into its field only when it passes that kind's check, and
        // answers "0" otherwise.
        auto address = [&](QString &field) -> QString {
            if (!isDotted(value))
                return no;
            field = value;
            return ok;
        };
        auto port = [&](int &field) -> QString {
            const auto v = decimal(value, 1, 65535);
            if (!v)
                return no;
            field = *v;
            return ok;
        };
        auto onOff = [&](bool &field) -> QString {
            const auto v = decimal(value, 0, 1);
            if (!v)
                return no;
            // Only "0" and "1" pass; "1" stores true.
            field = *v == 1;
            return ok;
        };
        auto text = [&](QString &field) -> QString {
            const auto v = closedText(value);
            if (!v)
                return no;
            field = *v;
            return ok;
        };
        if (is(key, "IP"))
            return address(n.ipAddress);
        if (is(key, "SM"))
            return address(n.subnetMask);
        if (is(key, "NG"))
            return address(n.gateway);
        if (is(key, "HTPort"))
            return port(n.httpPort);
        if (is(key, "TELNETPORT"))
            return port(n.telnetPort);
        if (is(key, "SSHPORT"))
            return port(n.sshPort);
        if (is(key, "DHCPEnabled"))
            return onOff(n.useDhcp);
        if (is(key, "PWDEnabled"))
            return onOff(n.passwordRequired);
        // The prompt can be switched here but has no reading among the keys above.
        if (is(key, "TelnetPromptEnabled"))
            return onOff(n.telnetPromptEnabled);
        if (is(key, "PWD"))
            return text(n.password);
        if (is(key, "SSHLOGINNAME"))
            return text(n.sshLoginName);
        if (is(key, "DHCPHostName"))
            return text(n.dhcpHostName);
        return std::nullopt;
    }

    // --- port mask and SP6T switches ---
    if (starts(c, "SETP=")) {
        // "SETP=17" sets bits 0 and 4, side A port 1 and side B port 1.
        const auto v = decimal(c.mid(5), 0, 255);
        if (!v)
            return no;
        portMask = *v;
        return ok;
    }
    if (is(c, "swPORT?"))
        return QString::number(portMask);
    for (const char *name : {"SP6TA", "SP6TB"}) {
        const QString set = QStringLiteral(":%1:State:").arg(QLatin1String(name));
        if (starts(c, set.toLatin1().constData())) {
            // The SP6T state is 0..6 and is stored as text in the master's switch map.
            const auto v = decimal(c.mid(set.size()), 0, 6);
            if (!v)
                return no;
            master().switchStates[QLatin1String(name)] = QString::number(*v);
            return ok;
        }
        // The reading has no leading colon; a switch never set reads "0".
        if (is(c, (QLatin1String(name) + QLatin1String(":STATE?")).toLatin1().constData())) {
            const auto it = master().switchStates.find(QLatin1String(name));
            return it == master().switchStates.end() ? QStringLiteral("0") : it->second;
        }
    }

    // --- unit address, indicators, power-up memory ---
    if (starts(c, "SetADD=")) {
        // SETP= is matched above and SetADD= here, so neither reaches the generic "SET" branch
        // below.
        const auto v = decimal(c.mid(7), 1, 255);
        if (!v)
            return no;
        unitAddress = *v;
        return ok;
    }
    if (is(c, "ADD?"))
        return QString::number(unitAddress);
    if (is(c, "PWR?"))
        return QString::number(power24V);
    if (is(c, "HeatAlarm?"))
        return heatAlarm;
    if (is(c, "OnPowerUp:LastState?"))
        return flag(lastStateOn);
    if (is(c, "ONPOWERUP:LASTSTATE:ON") || is(c, "ONPOWERUP:LASTSTATE:OFF")) {
        // Only the two exact forms reach here, so the ending alone tells them apart.
        lastStateOn = c.endsWith(QLatin1String(":ON"), Qt::CaseInsensitive);
        return ok;
    }
    // "SET" + switch name + "=" + command number.
    if (starts(c, "SET") && c.contains(u'=')) {
        // The name between "SET" and the first "=" is upper-cased, so "setA=2" stores switch "A"
        // as "2".
        const QString name = c.mid(3, c.indexOf(u'=') - 3).toUpper();
        const auto v = decimal(c.mid(c.indexOf(u'=') + 1), 0, 255);
        if (name.isEmpty() || !v)
            return no;
        master().switchStates[name] = QString::number(*v);
        return ok;
    }

    // --- counters ---
    if (is(c, "scALL?")) {
        QStringList fields;
        // Counters are lettered from A and at most 12 are listed, so the default nine read
        // "A=0;B=0;...;I=0".
        for (size_t k = 0; k < switchCounters.size() && k < 12; ++k)
            fields << QStringLiteral("%1=%2").arg(QChar(u'A' + int(k))).arg(switchCounters[k]);
        return fields.join(u';');
    }
    if (c.size() == 4 && starts(c, "sc") && c.endsWith(u'?')) {
        // "scb?" is counter 1; a letter past the last counter, or a character before "A" such as a
        // digit, gets no answer.
        const int k = c[2].toUpper().unicode() - u'A';
        if (k < 0 || k >= int(switchCounters.size()))
            return std::nullopt;
        return QString::number(switchCounters[size_t(k)]);
    }
    if (is(c, "SCOUNTERS:STORE:INITIATE")) {
        ++counterStores;
        return ok;
    }

    // --- firmware and reset ---
    if (is(c, "Firmware?"))
        return master().firmwareText;
    if (is(c, ":SYSTEM:RESET_CPU")) {
        ++resets;
        // The reset answers "1" even while settings are refused.
        return QStringLiteral("1");
    }
    // Anything else falls back, in answerText, to the module's unknownReply.
    return std::nullopt;
}
