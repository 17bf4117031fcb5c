#include "app/base/SeletoresCte.h"

#include <QDialog>
#include <QPointer>

#include "app/base/JanelasVizinhas.h"

namespace {

// The window made at start-up for that class, else a new placeholder that frees itself when closed.
void MostrarJanela(const TEdicaoCte& Edicao, const char* Classe, const char* Titulo, bool Modal) {
    QPointer<QWidget> janela = Edicao.JanelaFeita(Classe);
    if (!janela) {
        janela = CriarJanela(Classe, Titulo, &Edicao.Janela);
        janela->setWindowFlag(Qt::Window);
        janela->setAttribute(Qt::WA_DeleteOnClose);
    }
    auto* dialogo = qobject_cast<QDialog*>(janela.data());
    if (Modal && dialogo)
        dialogo->exec();
    else
        janela->show();
}

struct TClientesProvisorio : TSeletorClientes {
    void Mostrar(const TEdicaoCte& E, const std::string&, const TTaxasCliente&) override {
        MostrarJanela(E, "Tfrmregistro1", "Clientes", false);
    }
};

struct TClientesPresumidoProvisorio : TSeletorClientesPresumido {
    void Mostrar(const TEdicaoCte& E, const TTaxasCliente&) override {
        MostrarJanela(E, "Tfrmregistropresumido1", "Clientes (Presumido)", false);
    }
};

struct TTransportadorProvisorio : TSeletorTransportador {
    void Mostrar(const TEdicaoCte& E, const std::string&) override {
        MostrarJanela(E, "Tfrmregtransp", "Transportadores", false);
    }
};

struct TContatoProvisorio : TSeletorContato {
    void Mostrar(const TEdicaoCte& E) override { MostrarJanela(E, "TFRMLOCREPPED", "Contatos", false); }
};

struct TCidadeProvisoria : TSeletorCidade {
    void MostrarModal(const TEdicaoCte& E) override { MostrarJanela(E, "Tfrmconstransibge", "Cidades (IBGE)", true); }
};

struct TDuplicatasProvisoria : TJanelaDuplicatas {
    void Mostrar(const TEdicaoCte& E) override { MostrarJanela(E, "Tfrmdupli", "DUPLICATAS", false); }
};

struct TPaisProvisorio : TSeletorPais {
    void Mostrar(const TEdicaoCte& E) override { MostrarJanela(E, "Tfrmpaisexportacao", "Selecione o país", false); }
};

struct TListaCtesProvisoria : TListaCtes {
    void Mostrar(const TEdicaoCte& E) override { MostrarJanela(E, "TFRMLISTNOTAS", "Lista de CT-e", false); }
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
