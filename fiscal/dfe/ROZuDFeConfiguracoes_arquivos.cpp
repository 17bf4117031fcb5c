/*
 * Works out and creates the folders where documents, downloads and events are stored, and copies,
 * saves and loads the settings that shape them. A path starts from a base folder and gains one
 * level for each entry of OrdenacaoPath that has something to add; GetPath does this for the
 * download and event variants too. Empty base folders are replaced by defaults inside the getters,
 * which keep the result, so reading a path can change what is saved later. The month and day
 * switches are tied together by their setters and must be changed through them.
 */
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "fiscal/dfe/ROZuDFe.h"
#include "fiscal/dfe/ROZuDFeConfiguracoes.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/Pastas.h"
#include "platform/rtl/TextUtil.h"

namespace {

bool EhDelimitador(char c) { return c == '/' || c == '\\'; }

// Strips every trailing delimiter of either kind, so "/docs/Evento//" becomes "/docs/Evento" and
// the last folder name can be compared.
std::string SemDelimitadorFinal(std::string Pasta) {
    while (!Pasta.empty() && EhDelimitador(Pasta.back())) Pasta.pop_back();
    return Pasta;
}

// Appends one sub-folder. Parts come from digits, the program's own names or a date, never from free text.
void AcrescentarPasta(std::string& Pasta, const std::string& Parte) { Pasta = CaminhoComBarra(Pasta) + Parte; }

// An empty path is left alone. An error from the directory test is not reported by itself:
// creation is tried next, and its result decides whether EInOutError is thrown.
void CriarPastas(const std::string& Pasta) {
    std::error_code ec;
    if (Pasta.empty() || std::filesystem::is_directory(Pasta, ec)) return;
    std::filesystem::create_directories(Pasta, ec);
    if (ec) throw EInOutError("Não foi possível criar a pasta \"" + Pasta + "\": " + ec.message());
}

// Dots, delimiters, blanks and accented letters are dropped, so a free-text name yields a single
// folder name: "Loja 1/SP" becomes "Loja1SP". The result may be empty, which the caller must allow
// for.
std::string LetrasEDigitos(const std::string& Texto) {
    std::string r;
    for (char c : Texto)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) r += c;
    return r;
}

}  // namespace

std::string TOrdenacaoPathItem::GetDisplayName() const {
    // Indexed by the ordinal of TTagOrdenacaoPath, so the names must stay in the order of the
    // enumeration.
    static constexpr const char* Nomes[] = {"(nenhum)", "CNPJ", "Modelo", "Data", "Literal", "IE"};
    return Nomes[Item];
}

TArquivosConf::TArquivosConf(TConfiguracoes& AConfiguracoes) : FPConfiguracoes(AConfiguracoes) {}

std::string TArquivosConf::PathSalvar() const {
    // The default is stored in the mutable field, so Assign and GravarIni, which read through this
    // getter, pass on the resolved folder and not an empty value.
    if (FPathSalvar.empty() && FPConfiguracoes.Owner()) FPathSalvar = PastaDoPrograma() + "Docs";
    FPathSalvar = CaminhoComBarra(FPathSalvar);
    return FPathSalvar;
}

std::string TArquivosConf::PathSchemas() const {
    if (FPathSchemas.empty() && FPConfiguracoes.Owner()) FPathSchemas = CaminhoComBarra(PastaInstalacao()) + "Schemas";
    FPathSchemas = CaminhoComBarra(FPathSchemas);
    return FPathSchemas;
}

std::string TArquivosConf::IniServicos() const {
    if (FIniServicos.empty() && FPConfiguracoes.Owner())
        FIniServicos = PastaDoPrograma() + FPConfiguracoes.WebServices().ResourceName + ".ini";
    return FIniServicos;
}

// Together the two setters keep the rule that a day level implies a month level. GetPath relies on
// it, since it adds the day only inside the month branch.
void TArquivosConf::SetSepararPorMes(bool Valor) {
    FSepararPorMes = Valor;
    if (!Valor) FSepararPorDia = false;
}

void TArquivosConf::SetSepararPorDia(bool Valor) {
    FSepararPorDia = Valor;
    if (Valor) FSepararPorMes = true;
}

// Without any level the base folder comes back as given; otherwise the result ends in the last
// part with no delimiter after it, so callers must add one before a file name.
std::string TArquivosConf::GetPath(const std::string& APath, const std::string& ALiteral, const std::string& CNPJ,
                                   const std::string& IE, TDateTime Data, const std::string& ModeloDescr) {
    std::string pasta = APath.empty() ? PathSalvar() : APath;

    // The list is built once and then reused, so a switch turned on later adds no new level while
    // the list has entries. The order here is the default nesting, from CNPJ outermost to the
    // literal innermost.
    if (OrdenacaoPath.Empty()) {
        if (SepararPorCNPJ) OrdenacaoPath.New().Item = opCNPJ;
        if (SepararPorIE) OrdenacaoPath.New().Item = opIE;
        if (SepararPorModelo) OrdenacaoPath.New().Item = opModelo;
        if (SepararPorAno || SepararPorMes() || SepararPorDia()) OrdenacaoPath.New().Item = opData;
        if (AdicionarLiteral) OrdenacaoPath.New().Item = opLiteral;
    }

    TROZuDFe* dono = FPConfiguracoes.Owner();
    for (const TOrdenacaoPathItem& parte : OrdenacaoPath) {
        switch (parte.Item) {
            case opCNPJ: {
                std::string digitos = SomenteDigitos(CNPJ);
                // Without a CNPJ from the caller, the one in the owner's certificate is used. If
                // that has no digits either, the level is left out.
                if (digitos.empty() && dono) digitos = SomenteDigitos(dono->SSL().CertCNPJ());
                if (!digitos.empty()) AcrescentarPasta(pasta, digitos);
                break;
            }
            case opModelo:
                // The owner's model name fills in for an empty description; without an owner the
                // description is used as it is.
                AcrescentarPasta(pasta, !ModeloDescr.empty() || !dono ? ModeloDescr : dono->GetNomeModeloDFe());
                break;
            case opData: {
                // The moment is taken once, so year, month and day agree even if midnight passes
                // meanwhile.
                const TDateTime dia = Data == 0 ? Now() : Data;
                if (SepararPorAno) AcrescentarPasta(pasta, FormatDateTime("yyyy", dia));
                if (SepararPorMes()) {
                    // For 5 March 2024 with all three switches on the levels are 2024/03/05.
                    // Without the year switch the month carries the year, giving 202403/05, so
                    // months of different years stay apart.
                    AcrescentarPasta(pasta, FormatDateTime(SepararPorAno ? "mm" : "yyyymm", dia));
                    if (SepararPorDia()) AcrescentarPasta(pasta, FormatDateTime("dd", dia));
                }
                break;
            }
            case opLiteral:
                // Avoids doubling the literal: a base of "/docs/Evento/" with the literal "Evento"
                // gains no level. The final delimiter must go first, or the match would fail.
                if (!ALiteral.empty() && !EndsStr(ALiteral, SemDelimitadorFinal(pasta)))
                    AcrescentarPasta(pasta, ALiteral);
                break;
            case opIE: {
                const std::string digitos = SomenteDigitos(IE);
                if (!digitos.empty()) AcrescentarPasta(pasta, digitos);
                break;
            }
            case opNenhum:
                break;
        }
    }

    CriarPastas(pasta);
    return pasta;
}

std::string TArquivosConf::PastaBaseDownload(const std::string& xNome) {
    // An empty download folder takes PathSalvar and keeps it, so a later change of PathSalvar does
    // not move the downloads.
    if (DownloadDFe.PathDownload.empty()) DownloadDFe.PathDownload = PathSalvar();
    const std::string nome = LetrasEDigitos(xNome);
    if (DownloadDFe.SepararPorNome && !nome.empty()) return CaminhoComBarra(DownloadDFe.PathDownload) + nome;
    return DownloadDFe.PathDownload;
}

std::string TArquivosConf::GetPathDownload(const std::string& xNome, const std::string& CNPJ, const std::string& IE,
                                           TDateTime Data) {
    return GetPath(PastaBaseDownload(xNome), "Down", CNPJ, IE, Data, "");
}

std::string TArquivosConf::GetPathDownloadEvento(TpcnTpEvento tipoEvento, const std::string& xNome,
                                                 const std::string& CNPJ, const std::string& IE, TDateTime Data) {
    return PastaEvento(PastaBaseDownload(xNome), tipoEvento, CNPJ, IE, Data);
}

std::string TArquivosConf::PastaEvento(const std::string& Base, TpcnTpEvento tipoEvento, const std::string& CNPJ,
                                       const std::string& IE, TDateTime Data) {
    std::string pasta = GetPath(Base, "Evento", CNPJ, IE, Data, "");
    if (!AdicionarLiteral) return pasta;
    AcrescentarPasta(pasta, TpEventoToNome(tipoEvento));
    // GetPath has created only the levels up to its own result, so the event's folder needs a
    // second call.
    CriarPastas(pasta);
    return pasta;
}

void TArquivosConf::Assign(const TArquivosConf& DeArquivosConf) {
    const TArquivosConf& de = DeArquivosConf;
    SetPathSalvar(de.PathSalvar());
    SetPathSchemas(de.PathSchemas());
    SetIniServicos(de.IniServicos());
    Salvar = de.Salvar;
    AdicionarLiteral = de.AdicionarLiteral;
    SepararPorCNPJ = de.SepararPorCNPJ;
    SepararPorIE = de.SepararPorIE;
    SepararPorModelo = de.SepararPorModelo;
    SepararPorAno = de.SepararPorAno;
    SetSepararPorMes(de.SepararPorMes());
    SetSepararPorDia(de.SepararPorDia());
    DownloadDFe.Assign(de.DownloadDFe);
    // The list is emptied before the source's is read, so the source must be another object.
    OrdenacaoPath.Clear();
    for (const TOrdenacaoPathItem& item : de.OrdenacaoPath) OrdenacaoPath.New().Assign(item);
}

void TArquivosConf::GravarIni(TMemIniFile& AIni) const {
    const std::string& secao = FPConfiguracoes.SessaoIni;
    if (secao.empty()) return;
    AIni.WriteString(secao, "PathSalvar", PathSalvar());
    AIni.WriteString(secao, "PathSchemas", PathSchemas());
    AIni.WriteString(secao, "IniServicos", IniServicos());
    AIni.WriteBool(secao, "SalvarArq", Salvar);
    AIni.WriteBool(secao, "AdicionarLiteral", AdicionarLiteral);
    AIni.WriteBool(secao, "SepararPorCNPJ", SepararPorCNPJ);
    AIni.WriteBool(secao, "SepararPorIE", SepararPorIE);
    AIni.WriteBool(secao, "SepararPorModelo", SepararPorModelo);
    AIni.WriteBool(secao, "SepararPorAno", SepararPorAno);
    AIni.WriteBool(secao, "SepararPorMes", SepararPorMes());
    AIni.WriteBool(secao, "SepararPorDia", SepararPorDia());
    // Written as stored, without a default: it stays empty until a download folder has been asked
    // for or set.
    AIni.WriteString(secao, "Download.PathDownload", DownloadDFe.PathDownload);
    AIni.WriteBool(secao, "Download.SepararPorNome", DownloadDFe.SepararPorNome);
}

// A missing key keeps the current value. OrdenacaoPath is not part of the INI, so a list already
// filled stays as it is after loading.
void TArquivosConf::LerIni(const TMemIniFile& AIni) {
    const std::string& secao = FPConfiguracoes.SessaoIni;
    if (secao.empty()) return;
    SetPathSalvar(AIni.ReadString(secao, "PathSalvar", PathSalvar()));
    SetPathSchemas(AIni.ReadString(secao, "PathSchemas", PathSchemas()));
    SetIniServicos(AIni.ReadString(secao, "IniServicos", IniServicos()));
    Salvar = AIni.ReadBool(secao, "SalvarArq", Salvar);
    AdicionarLiteral = AIni.ReadBool(secao, "AdicionarLiteral", AdicionarLiteral);
    SepararPorCNPJ = AIni.ReadBool(secao, "SepararPorCNPJ", SepararPorCNPJ);
    SepararPorIE = AIni.ReadBool(secao, "SepararPorIE", SepararPorIE);
    SepararPorModelo = AIni.ReadBool(secao, "SepararPorModelo", SepararPorModelo);
    SepararPorAno = AIni.ReadBool(secao, "SepararPorAno", SepararPorAno);
    SetSepararPorMes(AIni.ReadBool(secao, "SepararPorMes", SepararPorMes()));
    // Read after the month so that the day wins: with SepararPorMes=0 and SepararPorDia=1 this
    // call turns the month back on, whereas the reverse order would clear the day.
    SetSepararPorDia(AIni.ReadBool(secao, "SepararPorDia", SepararPorDia()));
    DownloadDFe.PathDownload = AIni.ReadString(secao, "Download.PathDownload", DownloadDFe.PathDownload);
    DownloadDFe.SepararPorNome = AIni.ReadBool(secao, "Download.SepararPorNome", DownloadDFe.SepararPorNome);
}
