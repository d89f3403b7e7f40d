#pragma once

#include <QString>

namespace vm::app {

// Who makes the program and where users reach them.
struct ProductInfo {
    QString name;
    QString siteUrl;
    QString siteName;
    QString supportAddress;
    QString supportSubject;
    QString rightsLine;
    QString notice;
};

const ProductInfo& productInfo();

// "Version: major.minor.revision", numbers written plainly.
QString versionLine(int major, int minor, int revision);
// The version line of this build.
QString versionLine();

}
