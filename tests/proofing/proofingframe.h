#pragma once

#include "document/documents.h"
#include "document/documentwindow.h"
#include "editor/editorcontrol.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

// A main window stand-in with an MDI area and the document host, as the program provides it.
struct ProofingFrame {
    QWidget widget;
    QMdiArea* area;
    DocumentHost* host;
    ProofingFrame()
    {
        widget.setWindowTitle("Velmorane");
        area = new QMdiArea(&widget);
        area->resize(900, 600);
        host = new DocumentHost(area, &widget);
        widget.resize(900, 600);
        widget.show();
    }
    ~ProofingFrame()
    {
        for (DocumentWindow* doc : host->documentWindows())
            doc->setCloseConfirmed(true);
    }
    DocumentWindow* newDocument(const QString& text)
    {
        DocumentWindow* doc = NewDocumentWindow();
        doc->cdm1->SetText(text);
        doc->state().Dirty = false;
        return doc;
    }
};
