#pragma once

#include <span>

// The main window's launch buttons: which window each opens and how.

enum class TAbaLancamento { Principal, Configuracoes };

enum class TModoLancamento {
    Nenhum,            // the button does nothing
    MostrarExistente,  // the window made once (at start) is shown
    CriarMostrar,      // a new window on every click, shown non-modally
    CriarModal,        // a new window on every click, shown modally
};

struct TLancamentoJanela {
    const char* Botao;      // the button's caption, "&" before the accelerator letter
    const char* NomeBotao;  // its object name
    TAbaLancamento Aba;
    const char* Classe;  // the window's class; null for none
    const char* Titulo;  // the window's caption
    TModoLancamento Modo;
    // The window reads again and marks the CT-e records and their invoice lines: the values typed into them and not
    // stored are asked about before it opens, and the clerk may keep it closed.
    bool LeCtes = false;
};

std::span<const TLancamentoJanela> LancamentosJanelas();
// The update notice opened by the timer.
extern const TLancamentoJanela LancamentoNoticias;
