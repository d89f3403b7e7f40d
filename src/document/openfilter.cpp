/*
 * Holds the fixed table of file types and hands it out in two forms: the array itself with its
 * length, and one string joined with bars for the dialog service. Both read the same table, so an
 * entry added there appears in both, in table order.
 */
#include "document/openfilter.h"

#include <QStringList>

#include <iterator>

namespace {
// The description lists only some of the patterns, and the second field is the complete list.
// Neither may contain a bar, which separates the fields in the joined form.
const FileTypeFilter kFilters[] = {
    {"HTML (*.htm;*.html;*.hta;*.htc...)", "*.htm;*.html;*.hta;*.htc;*.shtm;*.shtml;*.stm;*.phtm;*.phtml;*.dhtml"},
    {"Server-Side Includes (*.shtm;*.shtml;*.stm)", "*.shtm;*.shtml;*.stm"},
    {"XML (*.xml;*.dtd;*.xsd;*.xsl;*.xslt)", "*.xml;*.dtd;*.xsd;*.xsl;*.xslt;*.cat;*.dcl"},
    {"CSS (*.css)", "*.css"},
    {"JavaScript (*.js)", "*.js"},
    {"Active Server Pages (*.asp;*.asa)", "*.asp;*.asa"},
    {"Active Server Plus Pages (*.aspx;*.ascx)", "*.aspx;*.ascx"},
    {"ColdFusion Templates (*.cfm;*.cfml;*cfc)", "*.cfm;*.cfml;*.cfc"},
    {"PHP (*.php;*.php2;*.php3;*.php4;*.phtml)", "*.php;*.php2;*.php3;*.php4;*.phtml"},
    {"JSP (*.jsp;*.jst)", "*.jsp;*.jst"},
    {"VTML (*.vtm;*.vtml)", "*.vtm;*.vtml;*.wap"},
    {"C/C++ (*.cpp;*.c;*.cxx;*.h;*.hpp;*.rc)", "*.cpp;*.c;*.cxx;*.h;*.hpp;*.rc;*.inl;*.cs;*.dsw;*.rc2;*.dsp;*.rgs"},
    {"Perl (*.pl;*.pm;*.cgi)", "*.pl;*.pm;*.cgi;*.prl"},
    {"Python (*.py)", "*.py"},
    {"SQL (*.sql)", "*.sql"},
    {"Java (*.java;*.jav)", "*.java;*.jav;*.ja"},
    {"Pascal (*.pas)", "*.pas;*.dof;*.dpr;*.dsk;*.inc;*.~pa"},
    {"VB (*.wsf;*.vbs)", "*.wsf;*.vbs;*.bas;*.frm;*.vbp;*.vbw;*.vbg;*.cls;*.scc"},
    {"TeX (*.tex)", "*.tex"},
    {"Text (*.txt)", "*.txt;*.asc;*.pgp"},
    {"All Files (*.*)", "*"},
};
}

const FileTypeFilter* documentFileFilters(int* count)
{
    // A caller that needs no length may pass null.
    if (count)
        *count = int(std::size(kFilters));
    return kFilters;
}

QString documentFilterPipes()
{
    // Each entry adds two parts, so 21 entries give 42 parts and 41 bars.
    QStringList parts;
    for (const FileTypeFilter& f : kFilters)
        parts << QString::fromLatin1(f.description) << QString::fromLatin1(f.patterns);
    return parts.join(u'|');
}
