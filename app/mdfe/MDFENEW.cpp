#include "app/mdfe/MDFENEW.h"

#include <exception>

#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include "app/base/ExclusaoRegistro.h"
#include "app/base/FabricaControles.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"

// The desk's making, showing, moving and the handlers that only show or hide its panels.

QPushButton* TFRMMDFENEW::Botao(const char* Nome, const char* Texto, void (TFRMMDFENEW::*Handler)(), QWidget* Pai) {
    QPushButton* b = controles::Botao(Nome, Texto, Pai);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this,
            [this, Handler] { ExecutarMostrandoErro([this, Handler] { (this->*Handler)(); }); });
    return b;
}

TDataSet& TFRMMDFENEW::DS(const char* Nome) const { return sessao_.Modulo.DataSet(Nome); }

TDataSet& TFRMMDFENEW::Aberto(const char* Nome) const {
    TDataSet& ds = DS(Nome);
    if (!ds.Active()) ds.Open();
    return ds;
}

void TFRMMDFENEW::showEvent(QShowEvent* Evento) {
    QDialog::showEvent(Evento);
    if (mostrada_) return;
    mostrada_ = true;
    ExecutarMostrandoErro([this] { FormShow(); });
}

// The editor's invoice lines read again; the manifests on their last row with its child rows.
void TFRMMDFENEW::FormShow() {
    TDataSet& itens = DS("tblitensnota");
    itens.Close();
    itens.Open();
    try {
        TQuery& lista = sessao_.Modulo.Query("qmdfe1");
        lista.Close();
        lista.SetSQL("select * from mdfe");
        lista.Open();
        lista.Last();
        // The data module's datasets outlive the desk: one opened before is read again.
        TDataSet& mdfe = DS("tblmdfe");
        if (mdfe.Active())
            mdfe.Refresh();
        else
            mdfe.Open();
        mdfe.Last();
        for (const char* nome : {"tblmdfe_localcarga", "tblmdfe_uf_percurso", "tblmdfe_veiculo", "tblmdfe_mun_descarga",
                                 "tblmdfe_ctes", "tblmdfe_nfs", "TBLMDFE_REBOQUE"})
            Aberto(nome);
    } catch (const std::exception&) {
        // A database without the MDF-e tables opens the desk all the same: "CRIAR TABELAS" makes them.
    }
    try {
        AplicarConfiguracao();
    } catch (const std::exception&) {
        // Applied again, with its failure shown, by every issue.
    }
}

// A child row typed on a manifest whose contents are fixed is refused as the move posts it, and dropped.
void TFRMMDFENEW::Anterior() {
    DescartarIniciadas();
    LerDeNovoSeExcluido(DataSetsManifesto(), [&] { Aberto("tblmdfe").Prior(); });
}

void TFRMMDFENEW::Proximo() {
    DescartarIniciadas();
    LerDeNovoSeExcluido(DataSetsManifesto(), [&] { Aberto("tblmdfe").Next(); });
}

void TFRMMDFENEW::OcultarChaves() {
    Memochaves->setVisible(false);
    btnOcultar->setVisible(false);
}

void TFRMMDFENEW::InformarProprietario() {
    PanelProprietario->setVisible(true);
    EditarOuIniciar(Aberto("tblmdfe_veiculo"));
}

void TFRMMDFENEW::SalvarProprietario() {
    TDataSet& veiculo = Aberto("tblmdfe_veiculo");
    EditarOuIniciar(veiculo);
    EmTransacaoMdfe([&] { veiculo.CheckBrowseMode(); }, true);
    veiculo.Refresh();
}

void TFRMMDFENEW::FecharProprietario() { PanelProprietario->setVisible(false); }

void TFRMMDFENEW::AjudaPercurso() {
    Prompter().Mensagem("Preencha todos os dados corretamente deixando UFs de Percurso em branco.");
}

void TFRMMDFENEW::AlternarAjuda() { PanelAjuda->setVisible(!PanelAjuda->isVisible()); }
void TFRMMDFENEW::FecharAjuda() { PanelAjuda->setVisible(false); }

// The chosen unloading city gates the checks of "Gravar" and the sending of the manifest.
void TFRMMDFENEW::EscolherCidadeDescarga() {
    TDataSet& descarga = Aberto("tblmdfe_mun_descarga");
    if (descarga.IsEmpty()) return;
    edtcodmundescarga->setText(QString::fromStdString(descarga.FieldByName("CODMUN").AsString()));
    edtmundescarga->setText(QString::fromStdString(descarga.FieldByName("municipio").AsString()));
}

// The period report window, owned by the desk so that it takes input while the desk is modal.
void TFRMMDFENEW::Relatorios() {
    QWidget* janela = CriarJanela("TfrmrelCtes", "Relatorios MDFE", this);
    janela->setWindowFlag(Qt::Window);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->show();
}

void TFRMMDFENEW::TotalDocumentos() {
    TDataSet& nfs = Aberto("tblmdfe_nfs");
    std::vector<std::pair<std::string, std::string>> linhas;  // nf, chave
    for (nfs.First(); !nfs.Eof(); nfs.Next())
        linhas.emplace_back(nfs.FieldByName("nf").AsString(), nfs.FieldByName("chave").AsString());
    nfs.First();
    const std::string total = std::to_string(linhas.size());
    Prompter().Mensagem(total);
    edtot->setText(QString::fromStdString(total));
    Memochaves->clear();
    Memochaves->setVisible(true);
    btnOcultar->setVisible(true);
    // Each line's key is looked for in every line: the second and later lines holding it are listed, once for
    // every line that holds it.
    for (const auto& [nf, chave] : linhas) {
        bool primeira = true;
        for (const auto& [outraNf, outraChave] : linhas) {
            if (outraChave != chave) continue;
            if (!primeira) Memochaves->appendPlainText(QString::fromStdString("CTE " + outraNf + " chave " + chave));
            primeira = false;
        }
    }
}
