#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QVariant>

#include "RegistroGravadoFixture.h"
#include "bench/PrompterBancada.h"

class QWidget;
struct TModeloAnos;
struct TResultadoConsulta;

// A carrier's company after years of CT-e, on the window tests' program (finance on, the fake authority and the mail
// peer, both of its own, which live as long as the bench): Registros CT-e filled in the shape the program writes
// (PreenchimentoAnos.h), made from one CT-e the program issued and one manifest that took it in a template company of
// its own; then the program started on the company and the clerk's roads clicked on its windows, each command a group
// of roads that puts back, untimed, what it changed (the rows it added, the rows it marked, the files it wrote), the
// tables' row counts checked after it.
// The commands:
//   "primeiro-inicio"  the first start on the filled company
//   "cte"              "Incluir CTE", the NF-e loaded, GRAVAR, GRAVAR A PRAZO, GERAR CTE, CANCELAR CTE
//   "inutilizar"       "Inutilizar CTE" of the next free number
//   "lote"             "Carregar CTE em lote" of ArquivosLote processed files (per file)
//   "lista"            "L&ocalizar CTE" opened, a number and a part of a name searched
//   "mdfe"             the MDF-e desk opened, "Novo MDFE", "Selecionar CTE/NF" opened and searched, the pick, "Gravar"
//   "financeiro"       "CONTROLE FINANCEIRO" opened
//   "sintegra"         "GERAR SINTEGRA" opened, "OK" and "EXPORTAR" over the last days (the same CT-e at every size)
//   "inicio"           a later start, with nothing to change
//   "copia"            "Copia de Seg no Pendrive"
// The waits between the polls of a send's receipt are skipped: they are the authority's pace, not the program's. A road
// that fails raises std::runtime_error naming it and what the program showed.
class TEmpresaDeAnos : public RegistroGravado {
public:
    static constexpr int ArquivosLote = 50;
    static constexpr int DiasSintegra = 3;  // the SINTEGRA period: the last days, CtePorDia CT-e each

    explicit TEmpresaDeAnos(int Registros);
    ~TEmpresaDeAnos() override;

    // The template company, the fill and the batch's files.
    void Preparar();

    double Preenchimento() const { return preenchimento_; }  // the fill's wall time, in microseconds

    struct TCaminho {
        std::string Nome;
        double Micros;
        long PicoKB;  // the program's peak resident memory once the road ended
    };
    using TCaminhos = std::vector<TCaminho>;
    TCaminhos Executar(const std::string& Comando);

private:
    // The template company: a CT-e the program issued A PRAZO, and a manifest that took it.
    TModeloAnos CriarModelo();

    // Clicked and timed into Caminhos, with the window's events processed; the dialogs' failures raise.
    void Medir(TCaminhos& Caminhos, const std::string& Caminho, const std::function<void()>& Clique);
    void Conferir(const std::string& Caminho, bool Feito, const std::string& Falta);
    void Iniciar(TCaminhos& Caminhos, const std::string& Caminho);
    void EsperarExecutor();

    // The roads, in EmpresaDeAnosCte.cpp and EmpresaDeAnosJanelas.cpp.
    QVariant EmitirAPrazo(TCaminhos& Caminhos);
    QVariant Manifestar(TCaminhos& Caminhos, const std::string& Numero);
    void Cte(TCaminhos& Caminhos);
    void Inutilizar(TCaminhos& Caminhos);
    void Lote(TCaminhos& Caminhos);
    void ListaCtes(TCaminhos& Caminhos);
    void Mdfe(TCaminhos& Caminhos);
    void Financeiro(TCaminhos& Caminhos);
    void Sintegra(TCaminhos& Caminhos);
    void Copia(TCaminhos& Caminhos);
    // Untimed steps.
    void CarregarNFes();
    void TornarAPrazo(const QVariant& Registro);
    void PrepararLote();
    QWidget* JanelaVisivel(const char* Classe);
    void Repor(const std::string& Tabela, const TResultadoConsulta& Linhas);

    // The current company's database (the template's, then the filled one), on the bench's own connection.
    TConexaoBanco& Banco();
    std::vector<std::vector<QVariant>> Ler(const std::string& Sql, const std::vector<QVariant>& Valores = {});
    QVariant Valor(const std::string& Sql, const std::vector<QVariant>& Valores = {});
    // What a command adds to the tables and folders, taken away after it, and the row counts checked against the
    // fill's.
    struct TMarco {
        std::vector<QVariant> Maiores;
        std::vector<std::string> Arquivos;
    };
    TMarco Marcar();
    void Desfazer(const TMarco& Marco);
    std::string ContagemTabelas();

    static constexpr double VidaPares = 4 * 3600;  // seconds: the peers outlive the longest run
    TFakeAuthority autoridadeLonga_{TFakeAuthority::Opcoes{.VidaSegundos = VidaPares}};
    TPeerSmtp correioLongo_{{"--auth", "accept", "--lifetime", std::to_string(VidaPares)}};
    int registros_;
    std::string atual_;  // the current company
    double preenchimento_ = 0;
    TPrompterBancada dialogos_;
    std::string contagem_;     // of the filled company
    std::string pastaLote_;    // the batch's processed files, copied into the CT-e folder for each batch
    int proximaNFe_ = 800000;  // the numbers of the NF-e the roads load
};
