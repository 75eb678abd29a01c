// fake-tv [--host ADDR] [--port N] [--answer MODE] [--question-delay MS]
// [--reset]: a strict stand-in for the TV's remote-control service. Prints
// "listening ADDR:PORT", then one line per connection (see report_line.h),
// answering each as MODE says (see tv_answers.h); with --reset it prints
// "resetting ADDR:PORT" and refuses every connection instead (see
// resetting_port.h). Ends with code 0 on SIGTERM or SIGINT.

#include "fake_tv_server.h"
#include "resetting_port.h"
#include "signal_quit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>

#include <optional>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

struct Options {
    QHostAddress host;
    quint16 port = 0;
    bool reset = false;
    faketv::AnswerMode answer = faketv::AnswerMode::Silent;
    int questionDelayMs = 3000;
};

void printError(const QString &message)
{
    QFile err;
    if (err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered))
        err.write("fake-tv: " + message.toUtf8() + '\n');
}

std::optional<Options> parseOptions(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({u"host"_s, u"Address to listen on."_s, u"ADDR"_s, u"127.0.0.1"_s});
    parser.addOption({u"port"_s, u"Port to listen on; 0 picks a free one."_s, u"N"_s, u"55000"_s});
    parser.addOption({u"answer"_s,
        u"How to answer each connection: silent, allow, refuse, ask-then-allow, "
        u"ask-then-refuse or noise. The ask modes answer the question after "
        u"--question-delay and remember the answer for later connections."_s,
        u"MODE"_s, u"silent"_s});
    parser.addOption({u"question-delay"_s,
        u"Milliseconds the user on the TV takes to answer its question."_s, u"MS"_s, u"3000"_s});
    parser.addOption({u"reset"_s,
        u"Refuse every connection with a reset, like a TV whose "
        u"remote service is down."_s});
    parser.process(app);
    Options options;
    options.reset = parser.isSet(u"reset"_s);
    if (!options.host.setAddress(parser.value(u"host"_s))) {
        printError(u"not an IP address: "_s + parser.value(u"host"_s));
        return std::nullopt;
    }
    bool ok = false;
    const uint port = parser.value(u"port"_s).toUInt(&ok);
    if (!ok || port > 65535) {
        printError(u"not a port number: "_s + parser.value(u"port"_s));
        return std::nullopt;
    }
    options.port = static_cast<quint16>(port);
    const auto answer = faketv::parseAnswerMode(parser.value(u"answer"_s));
    if (!answer) {
        printError(u"not an answer mode: "_s + parser.value(u"answer"_s));
        return std::nullopt;
    }
    options.answer = *answer;
    const int delay = parser.value(u"question-delay"_s).toInt(&ok);
    if (!ok || delay < 0) {
        printError(u"not a number of milliseconds: "_s + parser.value(u"question-delay"_s));
        return std::nullopt;
    }
    options.questionDelayMs = delay;
    return options;
}

int refuseConnections(QCoreApplication &app, QFile &out, const Options &options)
{
    faketv::ResettingPort port;
    if (options.host.protocol() != QAbstractSocket::IPv4Protocol) {
        printError(u"--reset takes an IPv4 address"_s);
        return 2;
    }
    if (!port.bind(options.host, options.port)) {
        printError(u"cannot bind: "_s + port.errorString());
        return 1;
    }
    out.write("resetting " + options.host.toString().toUtf8() + ':'
        + QByteArray::number(port.port()) + '\n');
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const std::optional<Options> options = parseOptions(app);
    if (!options)
        return 2;

    // Unbuffered: every report reaches a reading test at once.
    QFile out;
    if (!out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 1;
    faketv::SignalQuit signalQuit;
    if (!signalQuit.install()) {
        printError(u"cannot watch SIGTERM and SIGINT"_s);
        return 1;
    }
    if (options->reset)
        return refuseConnections(app, out, *options);
    faketv::FakeTvServer server(out);
    server.setAnswers(options->answer, options->questionDelayMs);
    if (!server.listen(options->host, options->port)) {
        printError(u"cannot listen: "_s + server.errorString());
        return 1;
    }
    out.write("listening " + server.address().toString().toUtf8() + ':'
        + QByteArray::number(server.port()) + '\n');
    return app.exec();
}
