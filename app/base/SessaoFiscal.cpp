/*
 * Ties a function that builds the fiscal session to a main window and finds it again from the
 * windows below it. LigarSessaoJanela stores the function in a child object, and SessaoDaJanela
 * climbs the parents until one has it. The function runs on each lookup, so callers get the
 * session as it is then.
 */
#include "app/base/SessaoFiscal.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "app/dados/BancoEmpresa.h"
#include "app/dados/module.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/rtl/Excecoes.h"

namespace {

// A main window's session, held by a child of the window.
class TSessaoLigada : public QObject {
public:
    TSessaoLigada(QWidget& Janela, std::function<TSessaoFiscal()> Sessao)
        : QObject(&Janela), sessao(std::move(Sessao)) {}

    const std::function<TSessaoFiscal()> sessao;
};

TSessaoLigada* Ligada(const QWidget& Janela) {
    // TSessaoLigada has no Q_OBJECT macro, so dynamic_cast is what tells it from the other direct
    // children.
    for (QObject* filho : Janela.children())
        if (auto* ligada = dynamic_cast<TSessaoLigada*>(filho)) return ligada;
    return nullptr;
}

}  // namespace

TPastasEmpresa TSessaoFiscal::Pastas() const { return PastasEmpresa(BancoDaEmpresa(Modulo.DataSet("tblempresa"))); }

TpcnTipoAmbiente TSessaoFiscal::Ambiente() const {
    return AmbienteEscolhido ? AmbienteEscolhido() : CTe.Configuracoes().WebServices().Ambiente;
}

const char* NomeAmbiente(TpcnTipoAmbiente Ambiente) { return Ambiente == taProducao ? "produção" : "homologação"; }

void LigarSessaoJanela(QWidget& Janela, std::function<TSessaoFiscal()> Sessao) {
    // The old tie goes first, or Ligada would keep finding it before the new one; deleting null
    // does nothing.
    delete Ligada(Janela);
    new TSessaoLigada(Janela, std::move(Sessao));
}

TSessaoFiscal SessaoDaJanela(const QWidget* Janela) {
    for (const QWidget* w = Janela; w; w = w->parentWidget())
        if (const TSessaoLigada* ligada = Ligada(*w)) return ligada->sessao();
    throw EROZuException("A janela não pertence a uma janela principal aberta.");
}

std::function<TpcnTipoAmbiente()> AmbienteDaJanela(const QWidget& Janela) {
    // QPointer turns null when the window is destroyed, so the function may outlive it.
    return [janela = QPointer<const QWidget>(&Janela)] {
        if (janela) return SessaoDaJanela(janela).Ambiente();
        if (const std::optional<TSessaoFiscal> principal = SessaoPrincipal()) return principal->Ambiente();
        // With a null window the search loop never runs, so this call just raises the usual error.
        return SessaoDaJanela(nullptr).Ambiente();
    };
}

std::optional<TSessaoFiscal> SessaoPrincipal() {
    for (const QWidget* janela : QApplication::topLevelWidgets())
        if (const TSessaoLigada* ligada = Ligada(*janela)) return ligada->sessao();
    return std::nullopt;
}
