#include "platform/windows/plaintext.h"

#include <QLabel>

namespace vm {

void keepLabelsPlain(QWidget* root)
{
    if (!root)
        return;
    QList<QLabel*> labels = root->findChildren<QLabel*>();
    if (auto* self = qobject_cast<QLabel*>(root))
        labels.append(self);
    for (QLabel* label : labels)
        if (label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
}

QString plainToolTip(const QString& text)
{
    // A tip has no format of its own: markup that only escapes the text keeps it as it stands.
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

}
