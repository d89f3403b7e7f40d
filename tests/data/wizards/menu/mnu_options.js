<!--
if(NS4||IE4||DOM||Opera)
   {
   imgFolder = "";
   maxlev = 2;
   popAlign = 0;
   bVarWidth = 0;
   bShowDel = 0; 
   popupWidth = 150;
   levelOffset = 20;
   bord = 1;
   vertSpace = 4;
   sep = 0;
   sepFrame = false;
   openSameFrame = false;
   cntFrame = "content";
   contentFrame = "content";
   mout = true;
   iconSize = 8;
   closeDelay = 1000;
   tlmOrigBg = "#BAD1EB";
   tlmOrigCol = "#808080";
   bBitmapScheme = true;
   popupOpacity = 80;
   bBitmapPopups = true;
   popupOpenHeight = 2;
   popupLeftPad = 5;
   popupRightPad = 5;
   tlmHlBg = "#0080C0";
   tlmHlCol = "#FFFFFF";
   borderCol = "#0080C0";
   menuHorizontal = true;
   scrollHeight=6;
   }
//-->
