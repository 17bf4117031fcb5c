/*
 * Keeps a process-wide list of windows with their datasets, and settles what was typed but not
 * stored before an action that would lose it. ResolverEdicoesPendentes collects the windows
 * holding changes, asks one question for them together, then runs each window's own save or
 * cancels its datasets. A save counts as done only if no error box appeared and no dataset still
 * holds changes, so the prompter is wrapped while the save runs. The list is a plain static
 * without a lock, which ties the code to one thread.
 */
#include "app/base/EdicoesPendentes.h"

#include <algorithm>
#include <exception>
#include <set>

#include <QObject>
#include <QPointer>

#include "app/base/DigitadoGuardado.h"
#include "app/base/Prompter.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"

namespace {

// Dono turns null by itself when the owner is destroyed, but the dataset pointers do not, so an
// entry may be used only while Dono is set.
struct TJanelaEdicoes {
    QPointer<QObject> Dono;
    std::string Titulo;
    std::vector<TDataSet*> DataSets;
    std::function<void()> Gravar;
};

// Entries of destroyed owners are dropped on each call, before a caller can reach their datasets.
// The reference is to the live list: a later call may erase from it, so hold no iterator across
// one.
std::vector<TJanelaEdicoes>& Registradas() {
    static std::vector<TJanelaEdicoes> janelas;
    std::erase_if(janelas, [](const TJanelaEdicoes& j) { return j.Dono.isNull(); });
    return janelas;
}

// A closed dataset counts as having nothing pending, whatever it held before.
bool Pendente(const TJanelaEdicoes& Janela) {
    return std::any_of(Janela.DataSets.begin(), Janela.DataSets.end(),
                       [](const TDataSet* d) { return d->Active() && d->Alterado(); });
}

bool Usa(const TJanelaEdicoes& Janela, const std::vector<TDataSet*>& DataSets) {
    return std::ranges::any_of(DataSets, [&](const TDataSet* d) { return std::ranges::count(Janela.DataSets, d) > 0; });
}

// Copies: a save may register windows anew meanwhile. Every window, or those using one of Entre when given.
std::vector<TJanelaEdicoes> Pendentes(const std::vector<TDataSet*>& Entre = {}) {
    std::vector<TJanelaEdicoes> pendentes;
    for (const TJanelaEdicoes& j : Registradas()) {
        if (!Entre.empty() && !Usa(j, Entre)) continue;
        // Text still in an editor is handed over before Pendente looks, or it would not be
        // counted. A refused text throws from here and ends the whole collection.
        for (TDataSet* d : j.DataSets) d->EntregarPendentes();
        if (Pendente(j)) pendentes.push_back(j);
    }
    return pendentes;
}

// Passes every box on to the prompter in use, noting whether an error was shown: a save that shows its failure
// and goes on (the windows' handlers catch their own) did not store.
class TPrompterVigiado : public TPrompter {
public:
    // real_ is bound before this object takes its place as the prompter; the other way round, it
    // would forward to itself. The destructor puts the real one back, also when an exception
    // passes.
    TPrompterVigiado() : real_(Prompter()) { DefinirPrompter(this); }
    ~TPrompterVigiado() override { DefinirPrompter(&real_); }
    TPrompterVigiado(const TPrompterVigiado&) = delete;
    TPrompterVigiado& operator=(const TPrompterVigiado&) = delete;

    // Set by Erro alone: a save that refuses with Mensagem, or stops at a Confirmar answered no,
    // is noticed only by the changes it leaves pending.
    bool Falhou = false;

    void Mensagem(const std::string& Texto) override { real_.Mensagem(Texto); }
    bool Confirmar(const std::string& Texto) override { return real_.Confirmar(Texto); }
    std::optional<std::string> PerguntarTexto(const std::string& Titulo, const std::string& Rotulo,
                                              const std::string& Inicial) override {
        return real_.PerguntarTexto(Titulo, Rotulo, Inicial);
    }
    std::optional<std::string> PerguntarSenha(const std::string& Titulo, const std::string& Rotulo) override {
        return real_.PerguntarSenha(Titulo, Rotulo);
    }
    std::optional<std::string> AbrirArquivo(const std::string& Titulo, const std::string& Pasta,
                                            const std::string& Filtro, const std::string& ExtensaoPadrao) override {
        return real_.AbrirArquivo(Titulo, Pasta, Filtro, ExtensaoPadrao);
    }
    void Erro(const std::string& Texto) override {
        Falhou = true;
        real_.Erro(Texto);
    }
    void Bipe() override { real_.Bipe(); }
    size_t Escolher(const std::string& Texto, const std::vector<std::string>& Botoes) override {
        return real_.Escolher(Texto, Botoes);
    }

private:
    TPrompter& real_;
};

// A save that did not store everything may have stored it all the same: its COMMIT's reply lost with the link.
enum class TGravacao { Feita, NaoFeita, Incerta };

// The outcomes the connections of the window's datasets have left unknown so far.
int Incertezas(const TJanelaEdicoes& Janela) {
    std::set<const TConexaoBanco*> conexoes;
    // Several datasets may share a connection; the set counts its outcomes once.
    for (const TDataSet* d : Janela.DataSets) conexoes.insert(&d->Conexao());
    int incertezas = 0;
    for (const TConexaoBanco* c : conexoes) incertezas += c->ResultadosIncertos();
    return incertezas;
}

// Runs one window's save and judges it from outside, since the save returns nothing. With an error
// shown, a count of unknown outcomes going from 2 to 3 gives Incerta, and one staying at 2 gives
// NaoFeita.
TGravacao Gravar(const TJanelaEdicoes& Janela) {
    // Taken before the save because the connections keep running counts: only a rise belongs to
    // this save.
    const int incertezas = Incertezas(Janela);
    TPrompterVigiado vigiado;
    try {
        Janela.Gravar();
    } catch (const ELinhaExcluida& e) {
        // Set by hand, as this branch does not itself go through Erro.
        vigiado.Falhou = true;
        OferecerDigitado(e);
    } catch (const std::exception& e) {
        vigiado.Erro(e.what());
    }
    // Both tests are needed: a save may show an error and leave nothing pending, or return quietly
    // with changes still there.
    if (!vigiado.Falhou && !Pendente(Janela)) return TGravacao::Feita;
    return Incertezas(Janela) > incertezas ? TGravacao::Incerta : TGravacao::NaoFeita;
}

// The line after a save's own message, by what became of the typing.
std::string NaoGravados(const TJanelaEdicoes& Janela, TGravacao Gravacao, const TMomentoPendencias& Momento) {
    const std::string valores = "Os valores digitados em \"" + Janela.Titulo + "\" ";
    if (Gravacao == TGravacao::NaoFeita) return valores + "não foram gravados: " + Momento.NaoFeito;
    // A single dataset not read again is enough to choose the text that says the window still
    // holds the typed values.
    const bool relidos = std::ranges::none_of(Janela.DataSets, [](const TDataSet* d) { return d->NaoRelido(); });
    return valores + "podem ter sido gravados: " +
           (relidos ? "a janela mostra o que o servidor guarda; "
                    : "a janela continua com eles, que são conferidos com o servidor antes de gravar de novo; ") +
           Momento.NaoFeito;
}

void Descartar(const TJanelaEdicoes& Janela) {
    for (TDataSet* d : Janela.DataSets) {
        if (!d->Active()) continue;
        // Cancel ends only the row being edited; rows already posted to the cache need
        // CancelUpdates after it.
        if (d->Editando()) d->Cancel();
        if (d->CachedUpdates() && d->UpdatesPending()) d->CancelUpdates();
    }
}

}  // namespace

// The third text closes the sentence NaoGravados builds, so it carries its own full stop: "... não
// foram gravados: o programa continua aberto."
const TMomentoPendencias TMomentoPendencias::FimDoPrograma{"sair do programa", "sair", "o programa continua aberto."};
const TMomentoPendencias TMomentoPendencias::TrocaDeEmpresa{"trocar de empresa", "trocar",
                                                            "a empresa não foi trocada."};

TMomentoPendencias TMomentoPendencias::AberturaDe(const std::string& Janela) {
    return {"abrir a janela \"" + Janela + "\"", "abrir", "a janela \"" + Janela + "\" não foi aberta."};
}

TMomentoPendencias TMomentoPendencias::FechamentoDe(const std::string& Janela) {
    return {"fechar a janela \"" + Janela + "\"", "fechar", "a janela \"" + Janela + "\" continua aberta."};
}

TMomentoPendencias TMomentoPendencias::ImportacaoPor(const std::string& Botao) {
    return {"importar por \"" + Botao + "\"", "importar", "nada foi importado."};
}

TMomentoPendencias TMomentoPendencias::AtualizacaoDe(const std::string& Janela) {
    return {"atualizar a janela \"" + Janela + "\"", "atualizar", "a janela \"" + Janela + "\" não foi atualizada."};
}

// The function keeps its own copy of the list but not the datasets, which must still exist
// whenever it is called. An exception leaves the loop: the datasets before it are already stored,
// those after it untouched.
std::function<void()> GravarDataSets(std::vector<TDataSet*> DataSets) {
    return [DataSets = std::move(DataSets)] {
        for (TDataSet* d : DataSets) {
            if (!d->Active()) continue;
            // Ends the open edit first, so that its row is among the cached updates tested next.
            d->CheckBrowseMode();
            if (d->CachedUpdates() && d->UpdatesPending()) d->ApplyUpdates();
        }
    };
}

void RegistrarEdicoes(QObject& Dono, std::string Titulo, std::vector<TDataSet*> DataSets,
                      std::function<void()> Gravar) {
    auto& janelas = Registradas();
    // A title registered again moves to the end of the order: A, B and then A gives B, A. Titulo
    // is compared here before it is moved from below.
    std::erase_if(janelas, [&](const TJanelaEdicoes& j) { return j.Titulo == Titulo; });
    janelas.push_back({&Dono, std::move(Titulo), std::move(DataSets), std::move(Gravar)});
}

std::vector<std::string> JanelasComEdicoesPendentes() {
    std::vector<std::string> titulos;
    for (const TJanelaEdicoes& j : Pendentes()) titulos.push_back(j.Titulo);
    return titulos;
}

bool ResolverEdicoesPendentes(const TMomentoPendencias& Momento, const std::vector<TDataSet*>& DataSets) {
    std::vector<TJanelaEdicoes> pendentes;
    try {
        pendentes = Pendentes(DataSets);
    } catch (const std::exception& e) {
        Prompter().Erro(e.what());  // a typed text the field refuses stays in its editor, to be mended
        return false;
    }
    if (pendentes.empty()) return true;
    std::string pergunta = "Há valores digitados e não gravados em:\n";
    for (const TJanelaEdicoes& j : pendentes) pergunta += "\n- " + j.Titulo;
    pergunta += "\n\nO que deseja fazer antes de " + Momento.Antes + "?";
    const std::vector<std::string> botoes{"Gravar e " + Momento.Verbo, "Descartar e " + Momento.Verbo,
                                          "Não " + Momento.Verbo};
    // Button 0 saves and 1 discards; any other answer means staying, with nothing changed.
    switch (Prompter().Escolher(pergunta, botoes)) {
        case 0:
            // Stops at the first window not fully stored: those saved before it stay stored, and
            // those after it keep their typing.
            for (const TJanelaEdicoes& j : pendentes)
                if (const TGravacao gravacao = Gravar(j); gravacao != TGravacao::Feita) {
                    Prompter().Mensagem(NaoGravados(j, gravacao, Momento));
                    return false;
                }
            return true;
        case 1:
            for (const TJanelaEdicoes& j : pendentes) Descartar(j);
            return true;
        default:
            return false;
    }
}

// An empty DataSets would ask about every registered window and then read nothing.
void AtualizarDataSets(const std::string& Janela, const std::vector<TDataSet*>& DataSets) {
    if (!ResolverEdicoesPendentes(TMomentoPendencias::AtualizacaoDe(Janela), DataSets)) return;
    // An edit open without changes is not pending, so the question above passes it by; it is
    // cancelled here in every dataset before the first is read again.
    for (TDataSet* d : DataSets)
        if (d->Active() && d->Editando() && !d->Alterado()) d->Cancel();
    for (TDataSet* d : DataSets) d->AbrirOuReler();
}
