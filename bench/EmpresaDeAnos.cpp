/*
 * Prepares a company filled with years of records and runs named commands on it, timing each road
 * and then putting the data back. A small template company is made first by driving the program
 * itself, and the fill multiplies what it left there. The current company's name decides which
 * database the query helpers reach, so it has to change together with the station's settings. Each
 * command other than the two starts runs between a mark of the tables and files and a rollback to
 * it, followed by a check of the row counts.
 */
#include "bench/EmpresaDeAnos.h"

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>

#include <QApplication>
#include <QCoreApplication>

#include "app/backoffice/JanelasRetaguarda.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/TextoQt.h"
#include "app/mdfe/JanelasMdfe.h"
#include "bench/Medida.h"
#include "bench/PreenchimentoAnos.h"
#include "platform/db/EscritorDDL.h"

namespace {

namespace fs = std::filesystem;

// The tables the roads add rows to, by the column that grows with each row.
constexpr std::pair<const char*, const char*> Crescentes[] = {
    {"notassai", "INDEX"},
    {"itensnota", "ITEM"},
    {"lancbanco", "Movimento"},
    {"lancpag", "Documento"},
    {"envio_cte", "registro"},
    {"inutilizacao_cte", "inicial"},
    {"mdfe", "id"},
    {"mdfe_nfs", "id"},
    {"mdfe_ctes", "id"},
    {"mdfe_veiculo", "id"},
    {"mdfe_mun_descarga", "id"},
    {"mdfe_localcarga", "id"},
    {"mdfe_uf_percurso", "id"},
    {"mdfe_reboque", "id"},
};

// A folder that does not exist yet gives an empty set. Only regular files are listed, so
// directories created by a road are not noticed.
std::set<std::string> ArquivosSob(const std::string& Pasta) {
    std::set<std::string> arquivos;
    if (!fs::exists(Pasta)) return arquivos;
    for (const auto& e : fs::recursive_directory_iterator(Pasta))
        if (e.is_regular_file()) arquivos.insert(e.path().string());
    return arquivos;
}

}  // namespace

TEmpresaDeAnos::TEmpresaDeAnos(int Registros) : registros_(Registros) {}

void TEmpresaDeAnos::Preparar() {
    if (PastaSchemasCTe().empty()) throw std::runtime_error("falta o pacote de esquemas do CT-e");
    RegistrarJanelasMdfe();
    RegistrarJanelasRetaguarda();
    RelogioNoPresente();
    const TModeloAnos modelo = CriarModelo();
    // Building the template leaves it as the current company. This must be switched back before
    // the fill, because Banco() picks the connection by this name.
    atual_ = empresa_;
    ConfigurarEstacao(empresa_);
    preenchimento_ = Duracao([&] { PreencherAnos(Banco(), empresa_, modelo, registros_, QDate::currentDate()); });
    // Taken once the fill is complete: every command's final check compares against this text.
    contagem_ = ContagemTabelas();
    PrepararLote();
}

TEmpresaDeAnos::~TEmpresaDeAnos() = default;

// The template company holds the company's row as the fixture made it, under its own name.
TModeloAnos TEmpresaDeAnos::CriarModelo() {
    const std::string modelo = NovaEmpresa("_t");
    std::string colunas;
    // Nome and Banco stay out of the copy, so the template keeps its own identity while the other
    // writable columns take the fixture's values.
    for (const std::string& c : ColunasGravaveis(empresas_.Conexao(), empresas_.Nome(), "empresa"))
        if (c != "Nome" && c != "Banco")
            colunas += (colunas.empty() ? "" : ", ") + ("m." + Identificador(c)) + " = e." + Identificador(c);
    empresas_.Conexao().Executar(
        "UPDATE `empresa` m JOIN `empresa` e ON e.`Nome` = ? SET " + colunas + " WHERE m.`Nome` = ?",
        {Q(empresa_), Q(modelo)});
    // Set before the program starts and before the query below, which goes to the current
    // company's database.
    atual_ = modelo;
    ConfigurarEstacao(modelo);
    // The roads need somewhere to put their times; these are dropped when the method returns.
    TCaminhos caminhos;
    Iniciar(caminhos, "início da empresa modelo");
    const QVariant registro = EmitirAPrazo(caminhos);
    const QVariant manifesto = Manifestar(
        caminhos, Valor("SELECT `NotaFiscal` FROM `notassai` WHERE `INDEX` = ?", {registro}).toString().toStdString());
    // The program is closed while still on the template; the two identifiers returned are plain
    // values that outlive it.
    programa_.reset();
    return {modelo, registro, manifesto};
}

TEmpresaDeAnos::TCaminhos TEmpresaDeAnos::Executar(const std::string& Comando) {
    static const std::map<std::string, void (TEmpresaDeAnos::*)(TCaminhos&)> comandos = {
        {"cte", &TEmpresaDeAnos::Cte},           {"inutilizar", &TEmpresaDeAnos::Inutilizar},
        {"lote", &TEmpresaDeAnos::Lote},         {"lista", &TEmpresaDeAnos::ListaCtes},
        {"mdfe", &TEmpresaDeAnos::Mdfe},         {"financeiro", &TEmpresaDeAnos::Financeiro},
        {"sintegra", &TEmpresaDeAnos::Sintegra}, {"copia", &TEmpresaDeAnos::Copia},
    };
    TCaminhos caminhos;
    // The starts return before the mark, so nothing is rolled back or counted after them, and the
    // program they open stays for the commands that follow.
    if (Comando == "primeiro-inicio" || Comando == "inicio") {
        Iniciar(caminhos, Comando == "inicio" ? "início sem nada a mudar" : "primeiro início");
        return caminhos;
    }
    const auto comando = comandos.find(Comando);
    if (comando == comandos.end()) throw std::runtime_error("comando desconhecido: " + Comando);
    const TMarco marco = Marcar();
    try {
        (this->*comando->second)(caminhos);
    } catch (...) {
        // A failed road is rolled back too, then its own error goes on to the caller. The row
        // counts are not compared in this case.
        Desfazer(marco);
        throw;
    }
    Desfazer(marco);
    // Compares the number of rows only: a row changed in place does not show here.
    if (const std::string contagem = ContagemTabelas(); contagem != contagem_)
        throw std::runtime_error(Comando + " não deixou as tabelas como as achou:\n" + contagem_ + "agora:\n" +
                                 contagem);
    return caminhos;
}

// The events the click leaves queued are processed inside the timed part, so the repainting and
// deferred work they carry count as well. The check comes after the clock stops and before the
// entry is added, so a road that fails leaves no time behind.
void TEmpresaDeAnos::Medir(TCaminhos& Caminhos, const std::string& Caminho, const std::function<void()>& Clique) {
    const double micros = Duracao([&] {
        Clique();
        QCoreApplication::processEvents();
    });
    Conferir(Caminho, true, "");
    Caminhos.push_back({Caminho, micros, PicoMemoriaKB()});
}

// A failure recorded by the dialogs raises even when Feito is true. Falta appears in the message
// only when Feito is false.
void TEmpresaDeAnos::Conferir(const std::string& Caminho, bool Feito, const std::string& Falta) {
    const std::string mostrados = dialogos_.Mostrados();
    const std::string falhas = dialogos_.Falhas();
    if (Feito && falhas.empty()) return;
    throw std::runtime_error(Caminho + ": " + (Feito ? "" : Falta + "\n") + falhas +
                             (mostrados.empty() ? "" : "diálogos mostrados:\n" + mostrados));
}

// The program started on the current company, shown on its CTES tab, its settings pointed at the fake authority with
// the test certificate and at the mail peer, and applied.
void TEmpresaDeAnos::Iniciar(TCaminhos& Caminhos, const std::string& Caminho) {
    // Closing the previous program here keeps its shutdown out of the start's time. The settings
    // applied further down are not timed either.
    programa_.reset();
    Medir(Caminhos, Caminho, [&] { Abrir(); });
    Configurar(autoridadeLonga_, correioLongo_, CertificadoTeste("a1.pfx"));
    J().ROZuCTe1().OnAguardar = [](int) {};
    J().AplicarConfiguracao();
    ApontarServicos(J(), autoridadeLonga_);
    Conferir(Caminho, J().isVisible(), "a janela principal não apareceu");
}

// Keeps this thread's events moving while the executor works, and ends only once the executor
// reports itself idle.
void TEmpresaDeAnos::EsperarExecutor() {
    while (J().ExecutorFiscal().Ocupado()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

// Hidden windows of the same name are passed over. The result is null when none is showing, and
// the caller does not own it.
QWidget* TEmpresaDeAnos::JanelaVisivel(const char* Classe) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == Classe && w->isVisible()) return w;
    return nullptr;
}

TConexaoBanco& TEmpresaDeAnos::Banco() {
    for (auto& b : bancos_)
        if (b->Nome() == atual_) return b->Conexao();
    throw std::runtime_error("sem o banco " + atual_);
}

std::vector<std::vector<QVariant>> TEmpresaDeAnos::Ler(const std::string& Sql, const std::vector<QVariant>& Valores) {
    return Banco().Consultar(Sql, Valores);
}

// First column of the first row, or an invalid QVariant when the query returns nothing.
QVariant TEmpresaDeAnos::Valor(const std::string& Sql, const std::vector<QVariant>& Valores) {
    const auto linhas = Ler(Sql, Valores);
    return linhas.empty() || linhas[0].empty() ? QVariant() : linhas[0][0];
}

// Keeps the highest value of each growing column, in the order of Crescentes, which Desfazer
// relies on to pair them by index. An empty table gives 0, so all positive values added later
// count as new.
TEmpresaDeAnos::TMarco TEmpresaDeAnos::Marcar() {
    TMarco marco;
    for (const auto& [tabela, coluna] : Crescentes)
        marco.Maiores.push_back(
            Valor("SELECT COALESCE(MAX(" + Identificador(coluna) + "), 0) FROM " + Identificador(tabela)));
    const std::set<std::string> arquivos = ArquivosSob(PastasEmpresa(empresa_).Empresa);
    marco.Arquivos.assign(arquivos.begin(), arquivos.end());
    return marco;
}

// Deletes what lies above the mark: with a highest value of 500, rows 501 and 502 go and 500
// stays. Rows updated in place, and files rewritten or deleted, are not restored here.
void TEmpresaDeAnos::Desfazer(const TMarco& Marco) {
    for (size_t i = 0; i < std::size(Crescentes); ++i)
        Banco().Executar("DELETE FROM " + Identificador(Crescentes[i].first) + " WHERE " +
                             Identificador(Crescentes[i].second) + " > ?",
                         {Marco.Maiores[i]});
    const std::set<std::string> antes(Marco.Arquivos.begin(), Marco.Arquivos.end());
    for (const std::string& a : ArquivosSob(PastasEmpresa(empresa_).Empresa))
        if (!antes.count(a)) fs::remove(a);
    // With no program open there are no datasets to bring up to date.
    if (!programa_) return;
    // The window back on what the server holds.
    for (TDataSet* d : {&Nota(), &Itens()})
        if (d->Active()) {
            // An edit still open is dropped first, so that the refresh does not meet a
            // half-changed record.
            if (d->Editando()) d->Cancel();
            d->Refresh();
        }
}

// One line for each table, as text, so the same value serves for the comparison and for the error
// message.
std::string TEmpresaDeAnos::ContagemTabelas() {
    std::string contagem;
    for (const auto& [tabela, coluna] : Crescentes)
        contagem += std::string(tabela) + ": " +
                    Valor("SELECT COUNT(*) FROM " + Identificador(tabela)).toString().toStdString() + "\n";
    return contagem;
}
