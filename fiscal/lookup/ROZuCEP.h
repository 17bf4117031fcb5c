#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/http/EnderecoServico.h"
#include "platform/http/ROZuHTTP.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

// The zip-code lookup: TROZuCEP finds postal addresses by zip code or by street through one public zip-code
// service, chosen by WebService, whose client (a TROZuCEPWSClass) turns the searches into that service's
// requests and reads its replies into Enderecos.
//
// No file is read here: the owner sets FonteEnderecos, which gives the configured value for a service's key
// ("CEP_RepublicaVirtual", ...) and is asked at every search; the value is turned into the service's base address
// by EnderecoBase (platform/http/EnderecoServico.h). Messages never show a request's query, where some services
// carry keys and passwords. A service that takes a key, a user or a password is reached over https only: a setting
// that names it with "http://" is refused before anything is sent.

// Every failure raised by the lookup and its clients; the HTTP base's failures (EROZuHTTPException) pass as they are.
class EROZuCEPException : public EROZuException {
public:
    using EROZuException::EROZuException;
};

// One address found.
class TROZuCEPEndereco {
public:
    std::string CEP;              // as the service writes it (8 digits, or 5 digits, "-" and 3)
    std::string Tipo_Logradouro;  // empty when the service gives none
    std::string Logradouro;
    std::string Complemento;
    std::string Bairro;
    std::string Municipio;
    std::string UF;
    std::string IBGE_Municipio;  // seven digits, empty when the service gives none
    std::string IBGE_UF() const { return IBGE_Municipio.substr(0, 2); }
    std::string Altitude, Latitude, Longitude;  // only from the services that give them
};

// The addresses of a search; the list owns them.
class TROZuCEPEnderecos : public VERIdOrovizIdoz<TROZuCEPEndereco> {
public:
    TROZuCEPEndereco& GetObject(int Index) { return GetItem(Index); }
    const TROZuCEPEndereco& GetObject(int Index) const { return GetItem(Index); }
    void SetObject(int Index, std::unique_ptr<TROZuCEPEndereco> Item) { SetItem(Index, std::move(Item)); }
    TROZuCEPEndereco& Objects(int Index) { return GetItem(Index); }
    const TROZuCEPEndereco& Objects(int Index) const { return GetItem(Index); }
};

// The services, in the order the settings store them.
enum TROZuCEPWebService {
    wsNenhum,
    wsBuscarCep,
    wsCepLivre,
    wsRepublicaVirtual,
    wsBases4you,
    wsRNSolucoes,
    wsKingHost,
    wsByJG,
    wsCorreios,
    wsDevMedia,
    wsViaCep,
    wsCorreiosSIGEP,
    wsCepAberto,
    wsWSCep,
};

class TROZuCEP;

// One address field and the reply element it is read from.
struct TCampoEnderecoXML {
    const char* Tag;
    std::string TROZuCEPEndereco::*Campo;
};

// A service client. The base one has no service: both searches raise
// "WebService TROZuCEPWSClass não implementa o método: <search>". The owner outlives its clients.
class TROZuCEPWSClass {
public:
    explicit TROZuCEPWSClass(TROZuCEP& AOwner);
    virtual ~TROZuCEPWSClass() = default;
    TROZuCEPWSClass(const TROZuCEPWSClass&) = delete;
    TROZuCEPWSClass& operator=(const TROZuCEPWSClass&) = delete;

    // ACEP holds digits only (the owner reduced it).
    virtual void BuscarPorCEP(const std::string& ACEP);
    virtual void BuscarPorLogradouro(const std::string& AMunicipio, const std::string& ATipo_Logradouro,
                                     const std::string& ALogradouro, const std::string& AUF,
                                     const std::string& ABairro);
    // The class name the messages show.
    virtual std::string NomeClasse() const { return "TROZuCEPWSClass"; }
    // Reads a reply of the service into the owner's addresses as the search that received it does (with the zip
    // code and the kind of this client's last search). The base client ignores it, as do the services whose
    // replies are not read.
    virtual void ProcessarResposta(const std::string& Resposta);
    // The service's base address as the owner's settings give it now; "" when they give nothing usable.
    std::string URL() const;

protected:
    // A client of the service whose host is configured under ChaveHost, reached over Esquema ("http" or "https",
    // upgraded to https when the setting says so) at Caminho after the host ("/", "/ws/").
    TROZuCEPWSClass(TROZuCEP& AOwner, std::string ChaveHost, std::string Esquema, std::string Caminho);

    // The base address with its path; raises EROZuException naming the key when the setting is empty or not a
    // host, before anything is sent.
    std::string EnderecoServico() const;
    // The owner's key, user and password must be filled.
    void TestarChave() const;
    void TestarUsuarioSenha() const;
    // The text of the first element Tag of a reply (name without case, a prefix allowed), references decoded.
    static std::string LerElemento(const std::string& XML, const std::string& Tag);
    // A new address in the owner's list with the fields read from the elements of XML.
    TROZuCEPEndereco& NovoEnderecoXML(const std::string& XML, std::span<const TCampoEnderecoXML> Campos);
    // The records of a reply that lists them as elements Registro inside Lista: the text without its line breaks,
    // split after each closing tag of Registro; only the pieces holding a non-empty cep element are kept.
    static std::vector<std::string> RegistrosXML(const std::string& Resposta, const std::string& Lista,
                                                 const std::string& Registro);
    // Runs Passo; any failure of it comes out as EROZuCEPException Prefixo + CR LF + "  - " + its message.
    static void ComFalhaExplicada(const std::string& Prefixo, const std::function<void()>& Passo);
    // Fires the owner's OnBuscaEfetuada with this client.
    void BuscaEfetuada();
    [[noreturn]] void NaoImplementado(const std::string& Metodo) const;

    TROZuCEP& FOwner;

private:
    std::string chaveHost_, esquema_, caminho_;
};

// Republica Virtual: by zip code only, over http, no credentials; its XML reply holds one address when its
// element resultado is above 0.
class TROZuWSRepublicaVirtual : public TROZuCEPWSClass {
public:
    static constexpr const char* ChaveHost = "CEP_RepublicaVirtual";

    explicit TROZuWSRepublicaVirtual(TROZuCEP& AOwner);
    void BuscarPorCEP(const std::string& ACEP) override;
    void BuscarPorLogradouro(const std::string& AMunicipio, const std::string& ATipo_Logradouro,
                             const std::string& ALogradouro, const std::string& AUF,
                             const std::string& ABairro) override;
    std::string NomeClasse() const override { return "TROZuWSRepublicaVirtual"; }
    void ProcessarResposta(const std::string& Resposta) override;

protected:
    // For a service that answers in the same form, reached over Esquema.
    TROZuWSRepublicaVirtual(TROZuCEP& AOwner, std::string ChaveHost, std::string Esquema);
    std::string FCEPAtual;
};

// KingHost: Republica Virtual's reply form, with the owner's key (so over https only); by zip code only.
class TROZuWSKingHost : public TROZuWSRepublicaVirtual {
public:
    static constexpr const char* ChaveHost = "CEP_KingHost";

    explicit TROZuWSKingHost(TROZuCEP& AOwner);
    void BuscarPorCEP(const std::string& ACEP) override;
    void BuscarPorLogradouro(const std::string& AMunicipio, const std::string& ATipo_Logradouro,
                             const std::string& ALogradouro, const std::string& AUF,
                             const std::string& ABairro) override;
    std::string NomeClasse() const override { return "TROZuWSKingHost"; }
};

// BuscarCep: key=value text, one record per "&cep=", those with resultado 1 become addresses. Needs the key.
class TROZuWSBuscarCEP : public TROZuCEPWSClass {
public:
    static constexpr const char* ChaveHost = "CEP_BuscarCep";

    explicit TROZuWSBuscarCEP(TROZuCEP& AOwner);
    void BuscarPorCEP(const std::string& ACEP) override;
    void BuscarPorLogradouro(const std::string& AMunicipio, const std::string& ATipo_Logradouro,
                             const std::string& ALogradouro, const std::string& AUF,
                             const std::string& ABairro) override;
    std::string NomeClasse() const override { return "TROZuWSBuscarCEP"; }
    void ProcessarResposta(const std::string& Resposta) override;
};

// CepLivre: CSV records, the zip code in the ninth field. Needs the key.
class TROZuWSCEPLivre : public TROZuCEPWSClass {
public:
    static constexpr const char* ChaveHost = "CEP_CepLivre";

    explicit TROZuWSCEPLivre(TROZuCEP& AOwner);
    void BuscarPorCEP(const std::string& ACEP) override;
    void BuscarPorLogradouro(const std::string& AMunicipio, const std::string& ATipo_Logradouro,
                             const std::string& ALogradouro, const std::string& AUF,
                             const std::string& ABairro) override;
    std::string NomeClasse() const override { return "TROZuWSCEPLivre"; }
    void ProcessarResposta(const std::string& Resposta) override;
};

// Bases4you: a SOAP request with the trimmed key; the reply is not read (no address, no event). By zip code only.
class TROZuWSBases4you : public TROZuCEPWSClass {
public:
    static constexpr const char* ChaveHost = "CEP_Bases4you";

    explicit TROZuWSBases4you(TROZuCEP& AOwner);
    void BuscarPorCEP(const std::string& ACEP) override;
    std::string NomeClasse() const override { return "TROZuWSBases4you"; }
};

// RNSolucoes: POSTs without a body, the trimmed key in the query; XML reply with one dado per address.
class TROZuWSRNSolucoes : public TROZuCEPWSClass {
public:
    static constexpr const char* ChaveHost = "CEP_RNSolucoes";

    explicit TROZuWSRNSolucoes(TROZuCEP& AOwner);
    void BuscarPorCEP(const std::string& ACEP) override;
    void BuscarPorLogradouro(const std::string& AMunicipio, const std::string& ATipo_Logradouro,
                             const std::string& ALogradouro, const std::string& AUF,
                             const std::string& ABairro) override;
    std::string NomeClasse() const override { return "TROZuWSRNSolucoes"; }
    void ProcessarResposta(const std::string& Resposta) override;

private:
    void Consultar(const std::string& Consulta);
};

// ByJG: text split at "|"; needs the user and password.
class TROZuWSByJG : public TROZuCEPWSClass {
public:
    static constexpr const char* ChaveHost = "CEP_ByJG";

    explicit TROZuWSByJG(TROZuCEP& AOwner);
    void BuscarPorCEP(const std::string& ACEP) override;
    void BuscarPorLogradouro(const std::string& AMunicipio, const std::string& ATipo_Logradouro,
                             const std::string& ALogradouro, const std::string& AUF,
                             const std::string& ABairro) override;
    std::string NomeClasse() const override { return "TROZuWSByJG"; }
    void ProcessarResposta(const std::string& Resposta) override;

private:
    void LerRegistroCEP(const std::vector<std::string>& Partes);
    void LerRegistrosLogradouro(const std::vector<std::string>& Partes);
    std::string FCEPAtual;
    int FTipoBusca = 1;  // 1: by zip code, 2: by street
};

// DevMedia: XML reply with one address, or the service's own error text. Needs the key; by zip code only.
class TROZuWSDevMedia : public TROZuCEPWSClass {
public:
    static constexpr const char* ChaveHost = "CEP_DevMedia";

    explicit TROZuWSDevMedia(TROZuCEP& AOwner);
    void BuscarPorCEP(const std::string& ACEP) override;
    void BuscarPorLogradouro(const std::string& AMunicipio, const std::string& ATipo_Logradouro,
                             const std::string& ALogradouro, const std::string& AUF,
                             const std::string& ABairro) override;
    std::string NomeClasse() const override { return "TROZuWSDevMedia"; }
    void ProcessarResposta(const std::string& Resposta) override;

private:
    std::string FCEPAtual;
};

// ViaCEP: XML reply with one endereco per address (a single one by zip code). No credentials.
class TROZuWSViaCEP : public TROZuCEPWSClass {
public:
    static constexpr const char* ChaveHost = "CEP_ViaCep";

    explicit TROZuWSViaCEP(TROZuCEP& AOwner);
    void BuscarPorCEP(const std::string& ACEP) override;
    void BuscarPorLogradouro(const std::string& AMunicipio, const std::string& ATipo_Logradouro,
                             const std::string& ALogradouro, const std::string& AUF,
                             const std::string& ABairro) override;
    std::string NomeClasse() const override { return "TROZuWSViaCEP"; }
    void ProcessarResposta(const std::string& Resposta) override;

private:
    std::string FCEPAtual;
};

class TROZuIBGE;

// The postal service's SOAP service, over https; by zip code only. It owns a localities lookup (default cache
// file) that gives the municipality's IBGE code when the owner's PesquisarIBGE is on.
class TROZuWSCorreiosSIGEP : public TROZuCEPWSClass {
public:
    static constexpr const char* ChaveHost = "CEP_CorreiosSIGEP";
    static constexpr const char* NamespaceCliente = "http://cliente.bean.master.sigep.bsb.correios.com.br/";

    explicit TROZuWSCorreiosSIGEP(TROZuCEP& AOwner);
    ~TROZuWSCorreiosSIGEP() override;
    void BuscarPorCEP(const std::string& ACEP) override;
    std::string NomeClasse() const override { return "TROZuWSCorreiosSIGEP"; }
    void ProcessarResposta(const std::string& Resposta) override;

private:
    std::unique_ptr<TROZuIBGE> FIBGE;
};

// CepAberto: JSON reply, always one address; the key goes in the Authorization header.
class TROZuWSCEPAberto : public TROZuCEPWSClass {
public:
    static constexpr const char* ChaveHost = "CEP_CepAberto";

    explicit TROZuWSCEPAberto(TROZuCEP& AOwner);
    void BuscarPorCEP(const std::string& ACEP) override;
    void BuscarPorLogradouro(const std::string& AMunicipio, const std::string& ATipo_Logradouro,
                             const std::string& ALogradouro, const std::string& AUF,
                             const std::string& ABairro) override;
    std::string NomeClasse() const override { return "TROZuWSCEPAberto"; }
    void ProcessarResposta(const std::string& Resposta) override;

private:
    void TestarChaveCEPAberto() const;
    void Consultar(const std::string& Endereco);
};

// WSCep: XML reply whose root element is cep; the key and the zip code go into the base address. By zip code only.
class TROZuWSWSCEP : public TROZuCEPWSClass {
public:
    static constexpr const char* ChaveHost = "CEP_WSCep";

    explicit TROZuWSWSCEP(TROZuCEP& AOwner);
    void BuscarPorCEP(const std::string& ACEP) override;
    std::string NomeClasse() const override { return "TROZuWSWSCEP"; }
    void ProcessarResposta(const std::string& Resposta) override;
};

// The lookup component. It owns its address list and its current client; searches block the calling thread.
class TROZuCEP : public TROZuHTTP {
public:
    TROZuCEP();
    ~TROZuCEP() override;

    TROZuCEPWebService WebService() const { return FWebService; }
    // A different value frees the current client, then creates the one of that service.
    void SetWebService(TROZuCEPWebService Valor);
    // The current client's base address.
    std::string URL() const { return FWSClass->URL(); }
    const TROZuCEPWSClass& WSClass() const { return *FWSClass; }

    std::string ChaveAcesso;
    std::string Usuario, Senha;
    bool PesquisarIBGE = true;
    // Fired by the client once per search that read a reply, after Enderecos is filled (also when empty).
    std::function<void(const TROZuCEPWSClass& Sender)> OnBuscaEfetuada;
    TFonteEnderecos FonteEnderecos;  // empty: no service is configured

    TROZuCEPEnderecos& Enderecos() { return FEnderecos; }
    const TROZuCEPEnderecos& Enderecos() const { return FEnderecos; }

    // Empties Enderecos; a text without digits raises "CEP deve ser informado"; otherwise the client searches the
    // digits. Returns the number of addresses found.
    int BuscarPorCEP(const std::string& ACEP);
    // Empties Enderecos and hands the five values to the client, which says which are required.
    int BuscarPorLogradouro(const std::string& ACidade, const std::string& ATipo_Logradouro,
                            const std::string& ALogradouro, const std::string& AUF, const std::string& ABairro);

    // A value for a query: trimmed, in the 8-bit code page, percent-encoded; "" stays "".
    static std::string AjustaParam(const std::string& AParam);
    // The same without trimming, for the values a service takes as typed.
    static std::string CodificaParam(const std::string& AParam);

private:
    TROZuCEPWebService FWebService = wsNenhum;
    TROZuCEPEnderecos FEnderecos;
    std::unique_ptr<TROZuCEPWSClass> FWSClass;
};
