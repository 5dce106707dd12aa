; "Open with" for .txt files, included by the installer's and the uninstaller's sections. The program
; is offered for text files without becoming their default: .txt's own value and its other keys are
; left alone. SHCTX is HKLM for an installation for all users, HKCU otherwise, as the rest of the
; installer's keys; Windows reads both as HKCR.

!ifndef SLIDEVIEWER_OPEN_WITH_NSH
!define SLIDEVIEWER_OPEN_WITH_NSH

!define SLIDEVIEWER_APPLICATION_KEY "Software\Classes\Applications\slideviewer-config.exe"
!define SLIDEVIEWER_TXT_OPEN_WITH_KEY "Software\Classes\.txt\OpenWithList\slideviewer-config.exe"
; SHCNE_ASSOCCHANGED: Explorer reads the associations again.
!define SLIDEVIEWER_ASSOCIATIONS_CHANGED "shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)"

!macro SLIDEVIEWER_REGISTER_OPEN_WITH
  WriteRegStr SHCTX "${SLIDEVIEWER_APPLICATION_KEY}" "FriendlyAppName" "Slide Viewer Config"
  WriteRegStr SHCTX "${SLIDEVIEWER_APPLICATION_KEY}\shell\open\command" "" '"$INSTDIR\bin\slideviewer-config.exe" "%1"'
  ; Offered for .txt files only.
  WriteRegStr SHCTX "${SLIDEVIEWER_APPLICATION_KEY}\SupportedTypes" ".txt" ""
  WriteRegStr SHCTX "${SLIDEVIEWER_TXT_OPEN_WITH_KEY}" "" ""
  System::Call "${SLIDEVIEWER_ASSOCIATIONS_CHANGED}"
!macroend

!macro SLIDEVIEWER_UNREGISTER_OPEN_WITH
  DeleteRegKey SHCTX "${SLIDEVIEWER_TXT_OPEN_WITH_KEY}"
  DeleteRegKey SHCTX "${SLIDEVIEWER_APPLICATION_KEY}"
  System::Call "${SLIDEVIEWER_ASSOCIATIONS_CHANGED}"
!macroend

!endif
