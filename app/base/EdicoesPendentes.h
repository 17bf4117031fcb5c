#pragma once

#include <functional>
#include <string>
#include <vector>

class QObject;
class TDataSet;

// The windows whose typed values wait in the data module's datasets between showings (a window closed keeps its
// rows being edited), so that nothing typed is dropped or stored unasked when the program ends or the company
// changes. Each window registers its datasets under the title the clerk knows it by, with its own save (what its
// "Gravar" runs, with every check and transaction of it). GUI thread only.

// Registers, or replaces the registration of that title: it lasts while Dono lives (the window itself, or the
// main window for a window freed when closed that keeps its typing for later, whose save then must not need it; one
// that asks before it closes, TMomentoPendencias::FechamentoDe, leaves nothing behind). The datasets must outlive
// Dono.
// Gravar may show its refusals and failures in the prompter's boxes or throw them.
void RegistrarEdicoes(QObject& Dono, std::string Titulo, std::vector<TDataSet*> DataSets, std::function<void()> Gravar);

// The titles of the registered windows whose datasets hold values not stored (TDataSet::Alterado), in the order
// of registration. What their grids' editors hold is handed over first: a text refused there throws.
std::vector<std::string> JanelasComEdicoesPendentes();

// What the clerk is about to do when asked, in the question's words: "O que deseja fazer antes de <Antes>?" with
// the buttons "Gravar e <Verbo>", "Descartar e <Verbo>" and "Não <Verbo>"; NaoFeito ends the line that says a save
// did not store everything.
struct TMomentoPendencias {
    std::string Antes;
    std::string Verbo;
    std::string NaoFeito;

    static const TMomentoPendencias FimDoPrograma;
    static const TMomentoPendencias TrocaDeEmpresa;
    // Opening the window of that title, which reads again or writes the datasets asked about.
    static TMomentoPendencias AberturaDe(const std::string& Janela);
    // Closing the window of that title, which is freed then, and with it what its controls hold.
    static TMomentoPendencias FechamentoDe(const std::string& Janela);
    // Running the import of the button of that caption, which writes or reads again the datasets asked about.
    static TMomentoPendencias ImportacaoPor(const std::string& Botao);
    // The "Atualizar" of the window of that title, which reads its datasets again.
    static TMomentoPendencias AtualizacaoDe(const std::string& Janela);
};

// The save of a window whose "Gravar" only stores what its datasets hold typed: each one's pending edit posted and its
// cached updates applied, in the order given.
std::function<void()> GravarDataSets(std::vector<TDataSet*> DataSets);

// Names the windows holding values not stored and lets the clerk store them (each window's save, in turn),
// discard them or stay. Only the windows registered with one of DataSets are asked about, when some are given.
// True when the program may go on (to end, change company, open a window): nothing was pending, all was stored or
// all discarded. False when the clerk stays, when a typed text is refused, or when a save did not store everything
// (its own message says why, and a line after it that the program goes on as it was: that the values were not
// stored or, when the link was lost after the save's COMMIT was sent, that they may have been, and what the window
// shows).
bool ResolverEdicoesPendentes(const TMomentoPendencias& Momento, const std::vector<TDataSet*>& DataSets = {});

// The "Atualizar" of the window of that title over DataSets: what they hold typed is stored or discarded as the clerk
// answers (ResolverEdicoesPendentes), and then they are read as the server holds them now (TDataSet::AbrirOuReler),
// an edit begun with nothing typed ended. Nothing is read when the clerk stays or the typing was not stored.
void AtualizarDataSets(const std::string& Janela, const std::vector<TDataSet*>& DataSets);
