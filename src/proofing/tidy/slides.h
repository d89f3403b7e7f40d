#pragma once

#include <QString>
#include <QStringList>

namespace vm::proofing {

// Cuts a cleaned page into slides: the body is cut before each top-level <h2>; what stands
// before the first <h2> opens slide 1. Each slide is a whole page with the document's head
// and a line of links to the previous and next slide (slide1.html, slide2.html...).
QStringList splitIntoSlides(const QString& cleanHtml);

// "slide" + n + ".html", n from 1.
QString slideFileName(int n);

}
