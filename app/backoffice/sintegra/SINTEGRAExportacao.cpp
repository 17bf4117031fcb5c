// "EXPORTAR" of the SINTEGRA window: the company's SINTEGRA file of the period and the progress log, in the
// installation folder. RegistrosSintegra forms the records; here they are read from the datasets, gathered in the
// file's order and written whole at the end, so that a failure never leaves half a file. A record with a field that
// does not fit is left out with a line in the log; a company field that does not fit stops before anything is
// written.

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "app/backoffice/comum/TextoRetaguarda.h"
#include "app/backoffice/sintegra/RegistrosSintegra.h"
#include "app/backoffice/sintegra/SINTEGRA.h"
#include "app/base/GradeDados.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Pastas.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The three groups of incoming documents that get records 50.
struct TGrupo50 {
    const char* Inicio;   // the progress line announcing the group
    const char* Aviso;    // a message shown before the group's rows, or null
    const char* Entrada;  // the rows' kind
    // Handed to Registro50 as the model of every record in the group; it doesn't filter the rows,
    // which are chosen by Entrada alone.
    const char* Modelo;
    // Goes to the memo, followed by the exception's own text, when reading the group fails as a
    // whole.
    const char* ErroMemo;
    const char* ErroCaixa;
};
// The array order is the order of the groups in the file, since Executar walks it from first to
// last. A row enters a group when its entrada matches the letter, so a new group needs a letter of
// its own or its rows would be recorded twice.
constexpr TGrupo50 Grupos50[] = {
    {"INICIANDO REGISTRO TIPO 50 ENERGIA ELETRICA", nullptr, "E", "06", "ERRO CRIANDO REGISTRO 50 CONTAS ENERGIA",
     "ERRO CRIANDO REGISTRO 50 CONTAS ENERGIA"},
    {"INICIANDO REGISTRO TIPO 50 TELEFONE", nullptr, "T", "22", "ERRO CRIANDO REGISTRO 50 CONTAS  TELEFONE ETC",
     "ERRO CRIANDO REGISTRO 50 CONTAS  TELEFONE ETC"},
    {"INICIANDO REGISTRO TIPO 50 ENTRADAS", "PARA NOTAS DE ENTRADAS DA TRANSPORTADORA USAR CAMPO ENTRADA = N", "N",
     "55", "ERRO CRIANDO REGISTRO 50 entradas", "ERRO CRIANDO REGISTRO 50 ENTRADAS"},
};

// The header labels that show fields of record 10 as formed: position and width.
struct TRotulo10 {
    const char* Nome;
    // Positions count from 1, and the fields from Label17 to Label22 adjoin: 3 + 14 = 17, 17 + 14
    // = 31, 31 + 35 = 66, 66 + 30 = 96, 96 + 2 = 98.
    size_t Posicao, Largura;
};
// Label numbers do not follow the positions: Label16 shows position 125 and Label15 position 126.
// Cabecalho looks each name up with findChild and uses the result unchecked, so every name here
// must be a label of the window.
constexpr TRotulo10 Rotulos10[] = {
    {"Label14", 124, 1}, {"Label16", 125, 1}, {"Label15", 126, 1}, {"Label17", 3, 14},  {"Label18", 17, 14},
    {"Label19", 31, 35}, {"Label20", 66, 30}, {"Label21", 96, 2},  {"Label22", 98, 10},
};

constexpr const char* Atencao =
    "ATENCAO : ANTES DE INICIAR VERIFICAR AS ALIQ E BASE DE CALCULO DAS NF ENT E SAI P/ CARREGAR OS ITENS NO "
    "SINTEGRA";
// Shown both when the name or folder check fails before the scan and when the final write fails;
// the memo line just before it tells the cause.
constexpr const char* ErroArquivo = "ERRO CRIANDO ARQUIVO SINTEGRA";
constexpr const char* PorData = "dataemissao";

std::string Texto(TDataSet& D, const char* Campo) { return D.FieldByName(Campo).AsString(); }
double Valor(TDataSet& D, const char* Campo) { return D.FieldByName(Campo).AsFloat(); }

// Takes the fields from the dataset's current row into a struct of their own, so the records
// formed later do not depend on where tblempresa stands by then.
TEmpresaSintegra LerEmpresa(TDataSet& E) {
    return {.Nome = Texto(E, "Nome"),
            .CNPJ = Texto(E, "CNPJ"),
            .InscEstadual = Texto(E, "InscEstadual"),
            .Endereco = Texto(E, "Endereco"),
            .Num = Texto(E, "Num"),
            .Bairro = Texto(E, "Bairro"),
            .Cidade = Texto(E, "Cidade"),
            .Estado = Texto(E, "Estado"),
            .Cep = Texto(E, "Cep"),
            .Telefone = Texto(E, "Telefone"),
            .Contato = Texto(E, "Contato")};
}

// Reads the current row of qnotassai for records 50, 70 and 71 alike. The rate is taken as text
// while the amounts are taken as numbers, and a row counts as cancelled only when Cancelada is
// exactly 1.
TDocumentoSintegra LerDocumento(TDataSet& N) {
    return {.NotaFiscal = Texto(N, "NotaFiscal"),
            .CnpjCpf = Texto(N, "Cnpj/Cpf"),
            .InscEstadual = Texto(N, "InscEstadual"),
            .Uf = Texto(N, "Uf"),
            .Serie = Texto(N, "Serie"),
            .Cfop = Texto(N, "Cfop"),
            .AliqICMS = Texto(N, "ALIQICMS"),
            .DataEmissao = N.FieldByName("DataEmissao").AsDateTime(),
            .ValorTotalNOTA = Valor(N, "ValorTotalNOTA"),
            .BaseCalcICMS = Valor(N, "BaseCalcICMS"),
            .ValorICMS = Valor(N, "ValorICMS"),
            .OutrasDespesas = Valor(N, "OutrasDespesas"),
            .Cancelada = N.FieldByName("Cancelada").AsInteger() == 1};
}

// Reads the current line of tblitensnotasintegra for one record 71. LocalEstoque is also what
// Registros71 puts in the log to tell which note was left out.
TNotaTransportada LerNota(TDataSet& L) {
    return {.XPED = Texto(L, "XPED"),
            .NITEMPED = Texto(L, "NITEMPED"),
            .Modbc = Texto(L, "Modbc"),
            .IPI = Texto(L, "IPI"),
            .Cod_ipi = Texto(L, "Cod_ipi"),
            .LocalEstoque = Texto(L, "LocalEstoque"),
            .ValorUnit = Valor(L, "ValorUnit")};
}

// Gives midnight of the day, so the period handed to record 10 carries no time of day.
TDateTime Dia(QDate Data) { return EncodeDate(Data.year(), Data.month(), Data.day()); }

}  // namespace

// One run of the export. The grids are detached from their sources while the rows are scanned, and get them back
// when the run ends, however it ends.
class TExportacaoSintegra {
public:
    // Detaches nothing yet: the grids stay connected until Executar reaches SoltarGrades, and
    // gradesSoltas_ tells the destructor whether there is anything to give back.
    explicit TExportacaoSintegra(TFRMSINTEGRA& Janela) : j_(Janela), m_(Janela.modulo_) {}
    ~TExportacaoSintegra();
    // A copy made while the grids are detached would connect them a second time from its own
    // destructor.
    TExportacaoSintegra(const TExportacaoSintegra&) = delete;
    TExportacaoSintegra& operator=(const TExportacaoSintegra&) = delete;

    void Executar();

private:
    // Records 10 and 11; false when a company field stops the export.
    bool Cabecalho();
    void Registros50(const TGrupo50& Grupo);
    void Registros70();
    void Registros71();
    void Concluir(const TContagemSintegra& Contagem);

    // Only reports the failure; Cabecalho's false result is what ends the run.
    void PararNaEmpresa(const char* Tipo, const ECampoSintegra& Erro);
    void DeixarDeFora(const std::string& Registro, const ECampoSintegra& Erro);
    void Progresso(int Valor);
    void Memo(const std::string& Linha) { j_.LinhaMemo(Linha); }
    void SoltarGrades();
    void DevolverGrades();
    // Empty until Executar has filled empresa_, so the selections that exclude the company's own
    // name must come after LerEmpresa.
    QString NomeEmpresa() const { return QString::fromStdString(empresa_.Nome); }

    TFRMSINTEGRA& j_;
    Tfrmmodule& m_;
    TEmpresaSintegra empresa_;
    std::string mesAno_;  // "Março de 2023"
    // Gathered in file order, as nothing sorts them later. Whatever is here when a run stops early
    // is simply dropped with the object.
    std::vector<std::string> registros_;
    // Counts the records refused one by one through DeixarDeFora; above zero, it adds a line to
    // the final summary.
    int deixados_ = 0;
    bool gradesSoltas_ = false;
};

// The temporary lives until the end of this statement, so its destructor has reconnected the grids
// before the handler returns, or before an exception passes on to the window.
void TFRMSINTEGRA::BitBtn2Click() { TExportacaoSintegra(*this).Executar(); }

// After a complete run Concluir has already given the grids back and the flag is false. This
// covers the early returns and exceptions. A failure while reconnecting is swallowed because an
// exception leaving a destructor would end the program.
TExportacaoSintegra::~TExportacaoSintegra() {
    if (!gradesSoltas_) return;
    try {
        DevolverGrades();
    } catch (const std::exception&) {
    }
}

void TExportacaoSintegra::Executar() {
    Prompter().Mensagem(Atencao);
    Progresso(1);
    const QDate inicio = j_.D1->date(), fim = j_.D2->date();
    // The month comes from the start of the period and the year from its end: 01/03/2023 to
    // 31/03/2023 gives "Março de 2023". The padding keeps two digits, so 2005 % 100 = 5 becomes
    // "05". Both output file names carry this text.
    mesAno_ =
        NomeDoMes(inicio.month()) + " de 20" + QString::number(fim.year() % 100).rightJustified(2, '0').toStdString();
    // The memo's whole text becomes the log file at the end, so lines of an earlier run must go
    // first.
    j_.Memo1->clear();
    // Must precede the scans below, otherwise the grids would follow every move of the datasets.
    SoltarGrades();
    Progresso(5);

    LerEmpresaConectada(m_);
    TDataSet& empresa = m_.DataSet("tblempresa");
    TDataSet& itens = m_.DataSet("tblitenssintegra");
    for (TDataSet* d : {&empresa, &itens})
        if (!d->Active()) d->Open();
    // The item list is emptied in memory only: its deletions wait for the navigator's "Aplicar".
    while (!itens.IsEmpty()) itens.Delete();
    Progresso(10);

    empresa_ = LerEmpresa(empresa);
    const std::string arquivo = "SINTEGRA " + empresa_.Nome + " " + mesAno_ + ".txt";
    try {
        // Name and folder are checked before any row is read, so a file that could not be written
        // is reported at once and not after the whole scan.
        ValidarNomeEmpresa(empresa_.Nome);
        ExigirPastaRetaguarda(arquivo);
    } catch (const std::exception& e) {
        Memo(e.what());
        Prompter().Erro(ErroArquivo);
        return;
    }
    // The user has already been told the reason, and the destructor reconnects the grids.
    if (!Cabecalho()) return;
    // The order of these calls is the order of the file: 10 and 11 from Cabecalho, then 50, 70 and
    // 71, with 90 last.
    for (const TGrupo50& grupo : Grupos50) Registros50(grupo);
    Registros70();
    Registros71();

    Memo("INICIANDO CONTAGEM DE REGISTROS");
    Progresso(67);
    // Counted before record 90 is appended, since that record is itself formed from the count.
    const TContagemSintegra contagem = ContarRegistros(registros_);
    Progresso(73);
    registros_.push_back(Registro90(empresa_, contagem));
    Progresso(74);
    try {
        GravarTextoRetaguarda(arquivo, registros_);
    } catch (const std::exception& e) {
        Memo(e.what());
        Prompter().Erro(ErroArquivo);
        return;
    }
    Progresso(75);
    // The SINTEGRA file is on disk by now, so a failure from here on concerns only the messages,
    // the selection and the log.
    Concluir(contagem);
}

// The records are formed inside a try and appended only once complete. If record 11 fails, record
// 10 is already in registros_ and on the labels, but false stops Executar before the write.
bool TExportacaoSintegra::Cabecalho() {
    const TPeriodoSintegra periodo{.Inicio = Dia(j_.D1->date()),
                                   .Fim = Dia(j_.D2->date()),
                                   .Estrutura = j_.ComboBox1->currentText().toStdString(),
                                   .Natureza = j_.ComboBox3->currentText().toStdString(),
                                   .Finalidade = j_.ComboBox4->currentText().toStdString()};
    std::string registro10, registro11;
    try {
        registro10 = Registro10(empresa_, periodo);
    } catch (const ECampoSintegra& e) {
        PararNaEmpresa("10", e);
        return false;
    }
    Progresso(15);
    registros_.push_back(registro10);
    Progresso(20);
    j_.findChild<QLabel*>("Label1")->setText(j_.D1->date().toString("ddMMyyyy"));
    j_.findChild<QLabel*>("Label2")->setText(j_.D2->date().toString("ddMMyyyy"));
    // The labels are cut from the finished record and not from the company fields, so they show
    // what the file will hold, after any padding or shortening.
    for (const TRotulo10& r : Rotulos10)
        j_.findChild<QLabel*>(r.Nome)->setText(QString::fromStdString(Utf8Trecho(registro10, r.Posicao, r.Largura)));
    Memo("REGISTRO 10 COMPLETADO COM SUCESSO");
    Memo(registro10);

    try {
        registro11 = Registro11(empresa_);
    } catch (const ECampoSintegra& e) {
        PararNaEmpresa("11", e);
        return false;
    }
    registros_.push_back(registro11);
    Memo("REGISTRO 11 COMPLETADO COM SUCESSO");
    Memo(registro11);
    Progresso(25);
    return true;
}

// Failures are handled at two levels: a field that does not fit costs one record and the loop goes
// on, while any other exception ends this group, is shown, and lets Executar continue with the
// next one.
void TExportacaoSintegra::Registros50(const TGrupo50& Grupo) {
    Memo(Grupo.Inicio);
    if (Grupo.Aviso) Prompter().Mensagem(Grupo.Aviso);
    try {
        // The pattern has no wildcard, so LIKE compares the whole value. Rows whose razaosocial is
        // NULL are not selected either, because in SQL a comparison with NULL is not true.
        j_.SelecionarPeriodo("entrada LIKE ? AND razaosocial <> ?", {QString(Grupo.Entrada), NomeEmpresa()}, PorData);
        Progresso(26);
        TDataSet& notas = j_.Notas();
        for (; !notas.Eof(); notas.Next()) {
            const TDocumentoSintegra documento = LerDocumento(notas);
            Progresso(27);
            std::string registro;
            try {
                registro = Registro50(documento, Grupo.Modelo);
            } catch (const ECampoSintegra& e) {
                DeixarDeFora("50 da NF " + documento.NotaFiscal, e);
                // Still advances to the next row, since Next stands in the loop header.
                continue;
            }
            Progresso(28);
            registros_.push_back(registro);
            // The memo line is made from the formed record, so the log shows what was really put
            // in the file.
            Memo(LinhaMemoRegistro50(registro));
            Progresso(30);
        }
    } catch (const std::exception& e) {
        Memo(Grupo.ErroMemo);
        Memo(e.what());
        Prompter().Erro(Grupo.ErroCaixa);
    }
}

// Every row of the period, whatever its kind or party, cancelled ones too.
void TExportacaoSintegra::Registros70() {
    try {
        // An empty condition leaves the period as the only filter, so the rows already used for
        // records 50 are read again here.
        j_.SelecionarPeriodo("", {}, PorData);
        Memo("INCIANDO REGISTRO 70 TRANSPORTE");
        TDataSet& notas = j_.Notas();
        for (; !notas.Eof(); notas.Next()) {
            const TDocumentoSintegra documento = LerDocumento(notas);
            std::string registro;
            try {
                registro = Registro70(documento);
            } catch (const ECampoSintegra& e) {
                // Writes a line telling which part of the record failed, values or initial data;
                // DeixarDeFora then adds the exact field error and counts the record.
                Memo("CTE REGISTRO 70 cte " + documento.NotaFiscal +
                     (e.Parte == TParteRegistro::Valores ? " erro campos de valores" : " erro dados iniciais"));
                DeixarDeFora("70 do CT-e " + documento.NotaFiscal, e);
                continue;
            }
            registros_.push_back(registro);
            Memo(LinhaMemoRegistro70(registro));
        }
    } catch (const std::exception& e) {
        // Unlike the failures of records 50 and 71, this one goes to the memo without an error
        // box, and the run goes on to record 71.
        Memo("ERRO selecionando CTE REGISTRO 70");
        Memo(e.what());
    }
}

// Pairs each row of the period with its own lines: the lines dataset follows the current row of
// qnotassai, so moving the outer loop changes what the inner one reads. Two rows with three and
// one lines give up to four records.
void TExportacaoSintegra::Registros71() {
    Progresso(60);
    Memo("INICIANDO REGISTRO 71 NOTAS TRANSPORTADAS");
    TDataSet& linhas = m_.DataSet("tblitensnotasintegra");
    // Remembered so that the dataset is left as it was found, open or closed.
    const bool aberta = linhas.Active();
    try {
        j_.SelecionarPeriodo("razaosocial <> ?", {NomeEmpresa()}, PorData);
        if (!aberta) linhas.Open();
        TDataSet& notas = j_.Notas();
        for (; !notas.Eof(); notas.Next()) {
            // Read once per row and reused for all its lines, as every record 71 repeats the data
            // of the document that carried the note.
            const TDocumentoSintegra conhecimento = LerDocumento(notas);
            for (linhas.First(); !linhas.Eof(); linhas.Next()) {
                const TNotaTransportada nota = LerNota(linhas);
                std::string registro;
                try {
                    registro = Registro71(conhecimento, nota);
                } catch (const ECampoSintegra& e) {
                    DeixarDeFora("71 do CT-e " + conhecimento.NotaFiscal + ", nota " + nota.LocalEstoque, e);
                    continue;
                }
                registros_.push_back(registro);
                Memo(LinhaMemoRegistro71(registro));
            }
        }
    } catch (const std::exception& e) {
        Memo("ERRO CRIANDO REGISTRO 71");
        Memo(e.what());
        Prompter().Erro("ERRO CRIANDO REGISTRO 71");
    }
    // Left open, the lines would be read again at every move of the window's rows.
    if (!aberta) linhas.Close();
    Progresso(66);
}

// The order matters: the grids return before qnotassai is opened again, so they show the new
// selection, and the success line is added before the memo is copied, so the log file contains it.
void TExportacaoSintegra::Concluir(const TContagemSintegra& Contagem) {
    // The total is padded to eight digits, so 123 is shown as "00000123".
    std::string resumo = "total de registro 70 " + ParRegistro90(Contagem, "70") + " total registros geral " +
                         PadLeft(std::to_string(Contagem.Total), 8, '0');
    if (deixados_ > 0)
        resumo += "\nRegistros deixados fora do arquivo: " + std::to_string(deixados_) +
                  " (campos que não cabem no leiaute; veja as linhas do processamento).";
    Prompter().Mensagem(resumo);
    // Also clears gradesSoltas_, which leaves the destructor nothing to do.
    DevolverGrades();
    Prompter().Mensagem("ARQUIVO GERADO COM SUCESSO NA PASTA " + PastaInstalacao() + " + SINTEGRA MES E ANO");
    TQuery& notas = m_.Query("qnotassai");
    notas.Close();
    // Replaces the last period selection with the whole table, without parameters, so after an
    // export the window lists rows of every date.
    notas.SetSQL("SELECT * FROM NOTASSAI");
    notas.Open();
    notas.First();
    Memo("ARQUIVO SINTEGRA FOI GERADO COM SUCESSO");
    std::vector<std::string> log;
    for (const QString& linha : j_.Memo1->toPlainText().split('\n')) log.push_back(linha.toStdString());
    GravarTextoRetaguarda("DADOS_SINTEGRA " + mesAno_ + ".txt", log);
}

void TExportacaoSintegra::PararNaEmpresa(const char* Tipo, const ECampoSintegra& Erro) {
    const std::string texto = std::string("ERRO CRIANDO REGISTRO ") + Tipo + ": no cadastro da empresa, " +
                              Erro.what() + ". Corrija o cadastro; o arquivo SINTEGRA não foi gravado.";
    Memo(texto);
    Prompter().Erro(texto);
}

// Registro names the type and the document, so type 50 and number 1234 give "REGISTRO 50 da NF
// 1234 deixado fora do arquivo: " and the reason.
void TExportacaoSintegra::DeixarDeFora(const std::string& Registro, const ECampoSintegra& Erro) {
    ++deixados_;
    Memo("REGISTRO " + Registro + " deixado fora do arquivo: " + Erro.what());
}

// The export runs inside the click handler, so the event loop paints nothing meanwhile; repaint
// draws the bar and the memo at once.
void TExportacaoSintegra::Progresso(int Valor) {
    j_.Gauge1->setValue(Valor);
    j_.Gauge1->repaint();
    j_.Memo1->repaint();
}

void TExportacaoSintegra::SoltarGrades() {
    TDataSource& vazio = m_.DataSource("dtsvazio");
    // Pointing the three models at another source leaves the window's datasets open and free to be
    // scanned.
    for (TModeloDataSet* modelo : {j_.modeloNotas_, j_.modeloLinhas_, j_.modeloItens_}) modelo->DefinirFonte(vazio);
    gradesSoltas_ = true;
}

void TExportacaoSintegra::DevolverGrades() {
    // Cleared before reconnecting, so if ReligarGrades fails the destructor does not try it a
    // second time.
    gradesSoltas_ = false;
    j_.ReligarGrades();
}
