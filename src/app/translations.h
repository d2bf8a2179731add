#pragma once
// Qt's own Brazilian Portuguese texts, so the standard dialogs and buttons
// (Abrir, Cancelar, Sim/Não) speak the program's language.

class QCoreApplication;

// Loads Qt's pt_BR catalogues from the Qt installation (Debian's
// qt6-translations-l10n) into app; true when qtbase's was found. Without them
// the standard texts stay in English and nothing else changes.
bool InstallTranslations(QCoreApplication &app);
