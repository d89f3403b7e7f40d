//Menu Items
<!--
lev0 = new Array ("x-small",false,false,"#000000","#BAD1EB","#FFFFFF","Arial, Helvetica, sans-serif","#0080C0") ;
lev1 = new Array ("x-small",false,false,"#000000","#BAD1EB","#FFFFFF","Arial, Helvetica, sans-serif","#0080C0") ;
lev2 = new Array ("x-small",false,false,"#000000","#BAD1EB","#FFFFFF","Arial, Helvetica, sans-serif","#0080C0") ;

mn1 = new Array
(
"News","n.htm",0
)

mn2 = new Array
(
"Tools","t.htm",0
,"Parts","",1
)

mn2_2 = new Array
(
"Bolts","b.htm",0
)


absPath="";
if (sepFrame && !openSameFrame)
   {
   if (document.URL.lastIndexOf("\\")>document.URL.lastIndexOf("/")) {sepCh = "\\" ;} else {sepCh = "/" ;}
   absPath = document.URL.substring(0,document.URL.lastIndexOf(sepCh)+1);
   }
popupOffset = 2;
if (DOM||IE4) document.write("<img width=1 height=1 id='menubg4' src='menubg4.gif' style='display:none' /><img width=1 height=1 id='menubg5' src='menubg5.gif' style='display:none' /><img width=1 height=1 id='menubg6' src='menubg6.gif' style='display:none' />");
if(Opera) document.write("<"+"script language='JavaScript1.2' src='menu_opera.js'><"+"/"+"script>");
else if (NS4) document.write("<"+"script language='JavaScript1.2' src='menu_ns4.js'><"+"/"+"script>");
else if (document.getElementById) document.write("<"+"script language='JavaScript1.2' src='menu_dom.js'><"+"/"+"script>");
else document.write("<"+"script language='JavaScript1.2' src='menu_ie4.js'><"+"/"+"script>");
document.write("<style type='text/css'>\n");
document.write(".PYK {text-decoration:none;color:#000000; }\n");
if(!IE4&&!DOM) document.write(".topFold {position:relative}\n");
document.write(((NS4&&!bBitmapScheme)?".mm2":".mit")+" {padding-left:5px;padding-right:5px;}\n");
document.write("</style>\n");
//-->
