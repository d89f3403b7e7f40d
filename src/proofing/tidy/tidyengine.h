#pragma once

#include "proofing/tidy/tidyoptions.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>

namespace vm::proofing {

struct TidyResult {
    bool ok = false;      // libtidy ran (rc >= 0) and every option was taken
    bool stopped = false; // ended early when asked to (not ok, nothing else said)
    QString error;        // why not, when !ok
    QByteArray outputBytes; // the cleaned text in the output encoding; empty when libtidy wrote
                            // nothing (a document with errors)
    QString outputEncoding = QStringLiteral("utf8");
    // The cleaned text, decoded from the output encoding.
    QString output() const;
    // The same as UTF-8: the output's own bytes when they are UTF-8 already.
    QByteArray outputUtf8() const;
    int warnings = 0;
    int errors = 0;
    QString report;       // the message lines, as the tidy program prints them
    QString configuration; // the effective configuration, "name: value" per line
};

// Runs libtidy in process on the text (fed as UTF-8 with its length), one document per call.
// Runs may come from any thread: they take turns.
class TidyEngine {
public:
    static TidyResult run(const QString& text, const TidyOptionList& options);
    // The same over UTF-8 bytes (an invalid sequence read as U+FFFD, as the text would be).
    // `stop`, set from another thread meanwhile, ends the run early. Without `output` the
    // cleaned text is made and dropped, for its report alone.
    enum class Output { Kept, Dropped };
    static TidyResult runUtf8(QByteArrayView utf8, const TidyOptionList& options, const std::atomic<bool>* stop = nullptr,
                          Output output = Output::Kept);
};

// Why the text cannot be handed to Tidy (a NUL character, a broken surrogate), or "".
QString textRefusedByTidy(const QString& text);

}
