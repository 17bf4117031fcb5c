#pragma once

class QWidget;

// Enter moves the focus to the next control of Janela, as Tab does: installed on the window and every control it
// holds now. A push button then never acts on Enter.
void LigarEnterCadastros(QWidget* Janela);
