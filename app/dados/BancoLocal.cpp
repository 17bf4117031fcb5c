#include "app/dados/BancoLocal.h"

#include <QRandomGenerator>

#include <string>
#include <vector>

#include "app/dados/BancoEmpresa.h"
#include "app/dados/BancosDoPrograma.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/RotinaCriarBanco.h"
#include "app/dados/TabelasIniciais.h"
#include "platform/certstore/ROZuSegredo.h"
#include "platform/db/EscritorDDL.h"
#include "platform/db/TravaServidor.h"
#include "platform/ini/IniFiles.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr int TamanhoSenha = 32;
// Held while a start prepares the server: the server's named lock, per server.
constexpr const char* TravaPreparo = "talvi.preparo_banco_local";
constexpr const char* PermitirInicial = "SIM";
constexpr const char* ContabilidadeInicial = "NAO INFORMADA";
// empresa.CNPJ is demanded by its declared field; the companies window replaces this with the real one.
constexpr const char* CnpjInicial = "00000000000000";

// configcte.ini keeps each key in a section of its own name.
std::string Ler(const TMemIniFile& Ini, const char* Chave) { return Ini.ReadString(Chave, Chave, ""); }
void Gravar(TMemIniFile& Ini, const char* Chave, const std::string& Valor) { Ini.WriteString(Chave, Chave, Valor); }

std::string SenhaGerada() {
    static constexpr char Alfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string senha;
    for (int i = 0; i < TamanhoSenha; ++i)
        senha += Alfabeto[QRandomGenerator::system()->bounded(static_cast<int>(sizeof Alfabeto - 1))];
    return senha;
}

bool EntraCom(const TPreparoBancoLocal& Preparo, const std::string& Senha) {
    TParametrosConexao p{Preparo.Host, Preparo.Porta, "", "", Preparo.Usuario, Senha};
    TConexaoBanco conexao(p);
    try {
        conexao.Conectar();
        return true;
    } catch (const EBancoDados&) {
        return false;
    }
}

std::string Conta(const std::string& Usuario, const char* Host) { return "'" + Usuario + "'@'" + Host + "'"; }

// The generated password has only letters and digits, so it sits in the quotes as it is. A failure reports the
// server's text alone, never the statement that holds the password.
void DefinirConta(TConexaoBanco& Admin, const std::string& Usuario, const std::string& Senha) {
    for (const char* host : HostsContaPrograma) {
        const std::string conta = Conta(Usuario, host);
        try {
            Admin.Executar("CREATE USER IF NOT EXISTS " + conta + " IDENTIFIED BY '" + Senha + "'");
            Admin.Executar("ALTER USER " + conta + " IDENTIFIED BY '" + Senha + "'");
        } catch (const EBancoDados& e) {
            throw EBancoDados("Não foi possível definir a conta " + conta +
                              " no servidor de banco de dados: " + e.TextoServidor());
        }
    }
}

// A database name as a grant takes it literally: "_" and "%" are patterns there, and "\" escapes them.
std::string BancoLiteral(const std::string& Banco) {
    std::string r;
    for (const char c : Banco) {
        if (c == '_' || c == '%' || c == '\\') r += '\\';
        r += c;
    }
    return Identificador(r);
}

std::vector<std::string> BancosDasEmpresas(TConexaoBanco& Admin, const std::string& BancoEmpresas) {
    std::vector<std::string> nomes;
    for (const auto& linha : Admin.Consultar("SELECT `Banco` FROM " + Identificador(BancoEmpresas) + ".`empresa`"))
        nomes.push_back(linha[0].toString().toStdString());
    return nomes;
}

// The program's account may do everything on the companies database and on the databases in Bancos, and nothing
// else: no other database, no file of the server's machine, no account. A database the server refuses to grant is
// left out with a line naming it (returned), so that one bad company row never stops the start nor the others.
std::vector<std::string> ConcederAcesso(TConexaoBanco& Admin, const std::string& Usuario,
                                        const std::vector<std::string>& Bancos) {
    for (const char* host : HostsContaPrograma) {
        const std::string conta = Conta(Usuario, host);
        try {
            Admin.Executar("REVOKE ALL PRIVILEGES, GRANT OPTION FROM " + conta);
        } catch (const EBancoDados& e) {
            throw EBancoDados("Não foi possível tirar da conta " + conta +
                              " os direitos que ela tinha: " + e.TextoServidor());
        }
    }
    std::vector<std::string> recusas;
    for (const std::string& banco : Bancos) {
        try {
            for (const char* host : HostsContaPrograma)
                Admin.Executar("GRANT ALL PRIVILEGES ON " + BancoLiteral(banco) + ".* TO " + Conta(Usuario, host));
        } catch (const EBancoDados& e) {
            recusas.push_back("O banco de dados \"" + NomeBancoMostrado(banco) +
                              "\" não será usado pelo programa: o servidor recusou o acesso a ele (" +
                              e.TextoServidor() + ").");
        }
    }
    return recusas;
}

// Each company database among Bancos gets the rows its tables start with (PreencherTabelasIniciais); a table that
// fails is reported in Avisos and the others go on.
void PreencherTabelas(TConexaoBanco& Admin, const std::vector<std::string>& Bancos, std::vector<std::string>& Avisos) {
    for (const std::string& banco : Bancos)
        for (std::string& falha : PreencherTabelasIniciais(Admin, banco)) Avisos.push_back(std::move(falha));
}

void CriarEmpresa(TConexaoBanco& Admin, const std::string& BancoEmpresas, const std::string& Nome) {
    const std::string tabela = Identificador(BancoEmpresas) + ".`empresa`";
    if (!Admin.Consultar("SELECT 1 FROM " + tabela + " WHERE `Banco` = ?", {QString::fromStdString(Nome)}).empty())
        return;
    Admin.Executar(
        "INSERT INTO " + tabela + " (`CNPJ`, `Nome`, `Banco`, `Permitir`, `Contabilidade`) VALUES (?, ?, ?, ?, ?)",
        {QString(CnpjInicial), QString::fromStdString(Nome), QString::fromStdString(Nome), QString(PermitirInicial),
         QString::fromUtf8(ContabilidadeInicial)});
}

}  // namespace

std::string ArquivoConfigCte(const std::string& PastaConfiguracao) { return PastaConfiguracao + "/configcte.ini"; }

bool ServidorExternoConfigurado(const std::string& PastaConfiguracao, int PortaLocal) {
    const TMemIniFile ini(ArquivoConfigCte(PastaConfiguracao));
    const std::string host = Ler(ini, "zhost");
    if (host.empty()) return false;
    const bool local = host == "127.0.0.1" || SameText(host, "localhost");
    return !(local && PortaLocal > 0 && Ler(ini, "zport") == std::to_string(PortaLocal));
}

std::vector<std::string> PrepararBancoLocal(const TPreparoBancoLocal& Preparo) {
    ValidarUsuarioPrograma(Preparo.Usuario);
    TConexaoBanco admin(Preparo.Administrador);
    admin.Conectar();
    // Starts at once (a launcher opened twice, two scripts/run) take turns from here until configcte.ini is written:
    // each finds what the one before made and kept, so the company row is made once, and the password kept is the
    // one the account last got.
    const TTravaServidor trava(admin, TravaPreparo, EsperaTravaSegundos,
                               "Outra inicialização do programa está preparando o banco de dados local há mais de " +
                                   std::to_string(EsperaTravaSegundos) + " segundos; tente novamente.");
    TIniFile ini(ArquivoConfigCte(Preparo.PastaConfiguracao));
    ini.MarcarSigiloso();  // it keeps the database password
    const TROZuSegredo segredo(Preparo.PastaConfiguracao);

    std::string senha;
    if (Ler(ini, "zroot") == Preparo.Usuario && !Ler(ini, "zsenha").empty())
        senha = segredo.Decifrar(Ler(ini, "zsenha"));
    const bool senhaValida = !senha.empty() && EntraCom(Preparo, senha);

    if (!senhaValida) {
        senha = SenhaGerada();
        DefinirConta(admin, Preparo.Usuario, senha);
    }

    std::string empresa = Ler(ini, "zdatabase");
    if (empresa.empty()) empresa = Preparo.Empresa;
    if (empresa.empty()) throw EROZuException("Nenhuma empresa informada para o banco de dados local");
    CriarBancoDoEsquema(admin, TBancoEsquema::Empresas, Preparo.BancoEmpresas);
    for (const std::string& s : InstrucoesBancoEmpresa(Identificador(Preparo.BancoEmpresas) + ".`empresa`"))
        admin.Executar(s);
    std::vector<std::string> nomes = BancosDasEmpresas(admin, Preparo.BancoEmpresas);
    nomes.push_back(empresa);
    TRegistroBancos registro(admin, Preparo.BancoControle, nomes);
    std::string recusa;
    if (!registro.Liberar(empresa, recusa)) throw EROZuException(recusa);
    CriarBancoDoEsquema(admin, TBancoEsquema::Empresa, empresa);
    CriarEmpresa(admin, Preparo.BancoEmpresas, empresa);
    std::vector<std::string> bancos = {Preparo.BancoEmpresas, empresa}, recusas;
    for (const std::string& nome : BancosDasEmpresas(admin, Preparo.BancoEmpresas)) {
        if (nome.empty() || nome == empresa) continue;  // an empty row is one the registry window started
        if (registro.Liberar(nome, recusa))
            bancos.push_back(nome);
        else
            recusas.push_back(recusa);
    }
    for (std::string& recusa : ConcederAcesso(admin, Preparo.Usuario, bancos)) recusas.push_back(std::move(recusa));
    DefinirRotinaCriarBanco(admin, {Preparo.BancoControle, Preparo.BancoEmpresas, Preparo.Usuario});
    PreencherTabelas(admin, {bancos.begin() + 1, bancos.end()}, recusas);

    Gravar(ini, "zhost", Preparo.Host);
    Gravar(ini, "zport", std::to_string(Preparo.Porta));
    Gravar(ini, "zdatabase", empresa);
    Gravar(ini, "zroot", Preparo.Usuario);
    if (!senhaValida) Gravar(ini, "zsenha", segredo.Cifrar(senha));
    return recusas;
}
