#pragma once

#include <functional>
#include <memory>
#include <string>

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
// carry keys and passwords.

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
    // Fires the owner's OnBuscaEfetuada with this client.
    void BuscaEfetuada();
    [[noreturn]] void NaoImplementado(const std::string& Metodo) const;

    TROZuCEP& FOwner;

private:
    std::string chaveHost_, esquema_, caminho_;
};

// Republica Virtual: by zip code only, over http, no credentials.
class TROZuWSRepublicaVirtual : public TROZuCEPWSClass {
public:
    static constexpr const char* ChaveHost = "CEP_RepublicaVirtual";

    explicit TROZuWSRepublicaVirtual(TROZuCEP& AOwner);
    void BuscarPorCEP(const std::string& ACEP) override;
    void BuscarPorLogradouro(const std::string& AMunicipio, const std::string& ATipo_Logradouro,
                             const std::string& ALogradouro, const std::string& AUF,
                             const std::string& ABairro) override;
    std::string NomeClasse() const override { return "TROZuWSRepublicaVirtual"; }

private:
    void ProcessarResposta(const std::string& Resposta);
    std::string FCEPAtual;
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

private:
    TROZuCEPWebService FWebService = wsNenhum;
    TROZuCEPEnderecos FEnderecos;
    std::unique_ptr<TROZuCEPWSClass> FWSClass;
};
