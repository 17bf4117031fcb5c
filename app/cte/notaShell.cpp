#include "app/cte/nota.h"

#include <QAbstractButton>
#include <QDialog>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>

#include "app/base/ArquivosEstacao.h"
#include "app/base/EdicoesPendentes.h"
#include "app/base/JanelaNaFrente.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/NavegacaoEnter.h"
#include "app/base/RegistroUsuario.h"
#include "app/cte/notaLancamentos.h"
#include "app/dados/module.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/StringList.h"

namespace {

// The launch of that button's caption, null for none or for a button that opens nothing.
const TLancamentoJanela* AcharLancamento(const std::string& Botao) {
    if (Botao == "Tfrmnoticias") return &LancamentoNoticias;
    for (const auto& l : LancamentosJanelas())
        if (Botao == l.Botao) return l.Modo == TModoLancamento::Nenhum ? nullptr : &l;
    return nullptr;
}

}  // namespace

QWidget* Tfrmnota::Janela(const std::string& Classe) const {
    auto j = janelas_.find(Classe);
    return j != janelas_.end() ? j->second.data() : nullptr;
}

void Tfrmnota::GuardarJanela(const std::string& Classe, QWidget* Janela) { janelas_[Classe] = Janela; }

QWidget* Tfrmnota::JanelaDoBotao(const std::string& Botao) {
    const TLancamentoJanela* l = AcharLancamento(Botao);
    if (!l) return nullptr;
    QPointer<QWidget>& referencia = janelas_[l->Classe];
    if (l->Modo != TModoLancamento::MostrarExistente || !referencia) {
        referencia = CriarJanela(l->Classe, l->Titulo, this);
        referencia->setWindowFlag(Qt::Window);
        if (l->Modo != TModoLancamento::MostrarExistente) referencia->setAttribute(Qt::WA_DeleteOnClose);
    }
    return referencia;
}

QWidget* Tfrmnota::Lancar(const std::string& Botao) {
    const TLancamentoJanela* l = AcharLancamento(Botao);
    if (!l) return nullptr;
    if (l->LeCtes && !ResolverEdicoesPendentes(TMomentoPendencias::AberturaDe(l->Titulo),
                                               {&modulo_.DataSet("tblnota"), &modulo_.DataSet("tblitensnota")}))
        return nullptr;
    if (l->Classe == std::string("TFRMSINTEGRA")) GerarSintegra();
    QWidget* janela = JanelaDoBotao(Botao);
    auto* dialogo = qobject_cast<QDialog*>(janela);
    if (l->Modo == TModoLancamento::CriarModal && dialogo)
        dialogo->exec();
    else
        MostrarNaFrente(janela);
    return janela;
}

// Pending edits of the current CT-e and its invoice lines are stored before the SINTEGRA file reads them; the CT-e
// record shown is left in editing, as the file window expects. A company without records gets no blank one.
void Tfrmnota::GerarSintegra() {
    for (const char* nome : {"tblitensnota", "tblnota"}) {
        TDataSet& ds = modulo_.DataSet(nome);
        try {
            if (!ds.Active()) ds.Open();
            ds.CheckBrowseMode();
        } catch (const std::exception&) {
        }
    }
    TDataSet& nota = modulo_.DataSet("tblnota");
    try {
        if (!nota.IsEmpty()) nota.Edit();
    } catch (const std::exception&) {
    }
}

// Values typed and not stored are asked about first; the clerk may stay. Then exit never stops on a failure: the
// database steps run in guards, a failed one rolls the transaction back, and the log line is written and the window
// closed whatever happened.
void Tfrmnota::Sair() {
    if (!ResolverEdicoesPendentes(TMomentoPendencias::FimDoPrograma)) return;
    saindo_ = true;
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    try {
        conexao.StartTransaction();
        modulo_.DataSet("tblitensnota").Close();
        TDataSet& nota = modulo_.DataSet("tblnota");
        try {
            nota.CheckBrowseMode();
            tblnotacont.Close();
            nota.ApplyUpdates();
            conexao.Commit();
        } catch (const std::exception&) {
            if (conexao.EmTransacao()) conexao.Rollback();
        }
        LiberarMemoria();
    } catch (const std::exception&) {
        try {
            if (conexao.EmTransacao()) conexao.Rollback();
        } catch (const std::exception&) {
        }
    }
    try {
        Loglocal("Saiu do Programa " + CarimboUsuario());
    } catch (const std::exception&) {
    }
    memousers->appendPlainText(QString::fromStdString("Saiu do Programa " + usuario));
    close();
}

void Tfrmnota::MostrarHistorico() {
    const TIniEstacao nota(TArquivoEstacao::Nota);
    const std::string pasta = TransferenciaLigada(nota.Ler(chave::Transferirxml))
                                  ? CaminhoComBarra(nota.Ler(chave::CAMINHOTRANSFXML))
                                  : PastaDoPrograma();
    try {
        const std::string texto = AnsiParaUtf8(LerArquivoBytes(pasta + "Numnf.log"));
        memohist->clear();
        TStringList linhas;
        linhas.SetText(texto);
        for (int i = 0; i < linhas.Count(); ++i) memohist->appendPlainText(QString::fromStdString(linhas[i]));
    } catch (const std::exception&) {
    }
    PanelHist->setVisible(PanelHist->isHidden());
}

void Tfrmnota::VerificarNovaAtualizacao() {
    try {
        if (LerRegistro(ChaveRegistroTalvi, "NOVAATU") != "SIM") return;
    } catch (const std::exception&) {
        return;
    }
    QWidget* aviso = Lancar("Tfrmnoticias");
    if (auto* memo = aviso->findChild<QPlainTextEdit*>("Memo1")) memo->setVisible(true);
    const QRect tela = (screen() ? screen() : QGuiApplication::primaryScreen())->geometry();
    aviso->move(tela.width() - aviso->width(), tela.height() - aviso->height() - 45);
}

void Tfrmnota::LigarNavegacaoEnter(QWidget* Raiz) {
    if (!navegacaoEnter_) navegacaoEnter_ = new TNavegacaoEnter(this);
    navegacaoEnter_->Instalar(Raiz);
}
