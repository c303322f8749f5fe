; The Windows installer: the programs in Program Files, a Start-menu entry, an uninstaller,
; and Tarvelo among the programs that "open with" offers for .xlsx files (never the default).
; makensis -DVERSION=1.0 -DSOURCE=<packed folder> -DOUTFILE=<setup.exe> installer.nsi
Unicode true
Target amd64-unicode
!include "x64.nsh"

Name "Tarvelo ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Tarvelo"
InstallDirRegKey HKLM "Software\Tarvelo" "InstallDir"
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvelo"
!define APP_KEY "Software\Classes\Applications\tarvelo.exe"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Tarvelo"
  SetRegView 64
  SetShellVarContext all  ; the Start-menu entry for every user of the machine
  SetOutPath "$INSTDIR"
  File /r "${SOURCE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Tarvelo.lnk" "$INSTDIR\tarvelo.exe"
  WriteRegStr HKLM "Software\Tarvelo" "InstallDir" "$INSTDIR"
  ; "Open with": the program and the file type it opens, without taking .xlsx over.
  WriteRegStr HKLM "${APP_KEY}" "FriendlyAppName" "Tarvelo"
  WriteRegStr HKLM "${APP_KEY}\shell\open\command" "" '"$INSTDIR\tarvelo.exe" "%1"'
  WriteRegStr HKLM "${APP_KEY}\SupportedTypes" ".xlsx" ""
  WriteRegStr HKLM "Software\Classes\.xlsx\OpenWithList\tarvelo.exe" "" ""
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tarvelo"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Tarvelo"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarvelo.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetRegView 64
  SetShellVarContext all
  Delete "$SMPROGRAMS\Tarvelo.lnk"
  DeleteRegKey HKLM "${APP_KEY}"
  DeleteRegKey HKLM "Software\Classes\.xlsx\OpenWithList\tarvelo.exe"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Tarvelo"
  ; The programs' files only: a user's str.ssi beside them stays.
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\styles"
  RMDir /r "$INSTDIR\imageformats"
  RMDir /r "$INSTDIR\translations"
  Delete "$INSTDIR\*.exe"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\qt.conf"
  Delete "$INSTDIR\README.txt"
  RMDir "$INSTDIR"
SectionEnd
