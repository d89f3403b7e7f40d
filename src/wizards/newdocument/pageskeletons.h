#pragma once

#include <QString>

// Starting texts of new documents. Lines end with CR LF.

// The page of `kind` (1 PHP, 2 JSP, 3 ASP.NET JavaScript, 4 HTML, 5 ASP.NET VBScript,
// 6 ASP.NET C#, 7 ASP.NET VB, 8 ColdFusion, 9 ColdFusion Component) as XHTML 1.0
// Transitional or HTML 4.01 Transitional; "" for any other kind.
QString PageTemplateText(bool xhtml, int kind);

// The kinds whose text does not depend on the XHTML switch.
enum class OtherSkeleton { Css, JavaScript, Xml, Wml, CPlus, Perl, Tex };
QString otherSkeletonText(OtherSkeleton kind);
