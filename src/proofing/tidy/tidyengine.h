#pragma once

#include "proofing/tidy/tidyoptions.h"

#include <QByteArray>
#include <QString>

namespace vm::proofing {

struct TidyResult {
    bool ok = false;      // libtidy ran (rc >= 0) and every option was taken
    QString error;        // why not, when !ok
    QString output;       // the cleaned text, decoded from the output encoding; empty when
                          // libtidy wrote nothing (a document with errors)
    QByteArray outputBytes;
    int warnings = 0;
    int errors = 0;
    QString report;       // the message lines, as the tidy program prints them
    QString configuration; // the effective configuration, "name: value" per line
};

// Runs libtidy in process on the text (fed as UTF-8 with its length), one document per call.
class TidyEngine {
public:
    static TidyResult run(const QString& text, const TidyOptionList& options);
};

// Why the text cannot be handed to Tidy (a NUL character, a broken surrogate), or "".
QString textRefusedByTidy(const QString& text);

}
