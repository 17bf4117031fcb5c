// The operations on the rows put on their buttons: the manifestation of a key, the download by key and the six
// listings, each handed what it needs of the window.

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "app/dados/EmpresaConectada.h"
#include "app/dados/module.h"
#include "app/mdfe/Manifest.h"
#include "app/mdfe/ManifestOperacoes.h"
#include "app/mdfe/ManifestRelatorio.h"

// Gathers what an operation needs at the moment of the click, so the chosen operation and key are
// those on screen then. The connected company is read first, before its folder and CNPJ are used.
// The two callbacks hold the window's pointer, so the window must outlive the operation.
TMesaManifestacao TFRMMANIFEST::Mesa() {
    LerEmpresaConectada(sessao_.Modulo);
    if (!TBLMANIFEST().Active()) TBLMANIFEST().Open();
    return {ROZuNFe1(),
            *executor_,
            TBLMANIFEST(),
            [this](const std::string& Linha) { MemoResp->appendPlainText(QString::fromStdString(Linha)); },
            [this](int Valor) { ProgressBar1->setValue(Valor); },
            PastaEmpresa(),
            Empresa().FieldByName("CNPJ").AsString(),
            Codest(),
            ComboBox1->currentText().toStdString(),
            Edit6->text().toStdString()};
}

// Needs the buttons that Montar creates. The configuration is applied before each call to Mesa.
void TFRMMANIFEST::LigarOperacoes() {
    LigarOperacao(btnProcessarAtual, [this] {
        AplicarConfiguracao();
        ProcessarAtual(Mesa());
    });
    LigarOperacao(btnDownloadChave, [this] {
        AplicarConfiguracao();
        BaixarPorChave(Mesa());
    });
    const std::pair<QPushButton*, TListagemManifest> listagens[] = {
        {btnImprimirTodos, TListagemManifest::Todos}, {btnPorNome, TListagemManifest::PorNome},
        {btnPorData, TListagemManifest::PorData},     {btnPorValor, TListagemManifest::PorValor},
        {btnPorChave, TListagemManifest::PorChave},   {btnImprimirPorNome, TListagemManifest::PorRazao},
    };
    // The listing is copied into `l` because C++17 lambdas cannot capture a structured binding.
    for (const auto& [botao, listagem] : listagens)
        LigarOperacao(botao, [this, l = listagem] {
            // The grid changes source only after the listing returns; if it raises, the grid and
            // Edit5 stay as they were.
            const TResultadoListagemManifest r = ListarManifestacoes(
                l, TBLMANIFEST(), qmanifest(), {D1->date(), D2->date(), Edit5->text().toStdString()});
            MostrarNaGrade(sessao_.Modulo.DataSource(r.FonteGrade));
            if (r.LimparRazao) Edit5->clear();
        });
}
