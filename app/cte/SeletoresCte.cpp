#include "app/cte/SeletoresCte.h"

#include <QDialog>
#include <QPointer>

#include "app/base/JanelasVizinhas.h"
#include "app/cte/nota.h"

namespace {

// The window made at start-up for that class, else a new placeholder that frees itself when closed.
void MostrarJanela(Tfrmnota& Janela, const char* Classe, const char* Titulo, bool Modal) {
    // Looked up on each call; no pointer is kept between calls, so a placeholder freed on closing
    // is not reached through a stale one.
    QPointer<QWidget> janela = Janela.Janela(Classe);
    if (!janela) {
        janela = CriarJanela(Classe, Titulo, &Janela);
        // With a parent, a widget would otherwise be drawn inside the editor instead of as its own
        // window.
        janela->setWindowFlag(Qt::Window);
        // Set only on placeholders made here; a window found by the lookup keeps its own closing
        // behaviour.
        janela->setAttribute(Qt::WA_DeleteOnClose);
    }
    // exec exists only on QDialog, so a modal request for another kind of widget falls back to
    // show and returns at once.
    auto* dialogo = qobject_cast<QDialog*>(janela.data());
    if (Modal && dialogo)
        dialogo->exec();
    else
        janela->show();
}

// The text and the rates passed in are not used: the window opens without a search or a
// preselected client.
struct TClientesProvisorio : TSeletorClientes {
    void Mostrar(Tfrmnota& J, const std::string&, const TTaxasCliente&) override {
        MostrarJanela(J, "Tfrmregistro1", "Clientes", false);
    }
};

struct TClientesPresumidoProvisorio : TSeletorClientesPresumido {
    void Mostrar(Tfrmnota& J, const TTaxasCliente&) override {
        MostrarJanela(J, "Tfrmregistropresumido1", "Clientes (Presumido)", false);
    }
};

struct TTransportadorProvisorio : TSeletorTransportador {
    void Mostrar(Tfrmnota& J, const std::string&) override {
        MostrarJanela(J, "Tfrmregtransp", "Transportadores", false);
    }
};

struct TContatoProvisorio : TSeletorContato {
    void Mostrar(Tfrmnota& J) override { MostrarJanela(J, "TFRMLOCREPPED", "Contatos", false); }
};

// The one selector here that asks for a modal window: with a dialog, the caller waits until it
// closes.
struct TCidadeProvisoria : TSeletorCidade {
    void MostrarModal(Tfrmnota& J) override { MostrarJanela(J, "Tfrmconstransibge", "Cidades (IBGE)", true); }
};

struct TDuplicatasProvisoria : TJanelaDuplicatas {
    void Mostrar(Tfrmnota& J) override { MostrarJanela(J, "Tfrmdupli", "DUPLICATAS", false); }
};

struct TPaisProvisorio : TSeletorPais {
    void Mostrar(Tfrmnota& J) override { MostrarJanela(J, "Tfrmpaisexportacao", "Selecione o país", false); }
};

struct TListaCtesProvisoria : TListaCtes {
    void Mostrar(Tfrmnota& J) override { MostrarJanela(J, "TFRMLISTNOTAS", "Lista de CT-e", false); }
};

}  // namespace

TSeletoresCte SeletoresProvisorios() {
    TSeletoresCte s;
    s.Clientes = std::make_unique<TClientesProvisorio>();
    s.ClientesPresumido = std::make_unique<TClientesPresumidoProvisorio>();
    s.Transportador = std::make_unique<TTransportadorProvisorio>();
    s.Contato = std::make_unique<TContatoProvisorio>();
    s.Cidade = std::make_unique<TCidadeProvisoria>();
    s.Duplicatas = std::make_unique<TDuplicatasProvisoria>();
    s.Pais = std::make_unique<TPaisProvisorio>();
    s.ListaCtes = std::make_unique<TListaCtesProvisoria>();
    return s;
}
