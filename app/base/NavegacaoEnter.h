#pragma once

class QWidget;

// Enter (either key) moves the focus to the next control of the window, as Tab does, on Raiz and every control
// inside it when this is called; the key does nothing else there (a button does not click). The filter is a child
// of Raiz and ends with it.
void InstalarNavegacaoEnter(QWidget* Raiz);
