#pragma once
// The user's account with the gateways: nine texts of the user's
// "Abonnement" settings key. The identifier (Psw) is kept protected; a plain
// value left by an earlier installation is used once and rewritten protected.
#include <string>

struct MessagingAccount {
    std::string firstName; // Prenom
    std::string name;      // Nom
    std::string company;   // Raison
    std::string address;   // Adresse
    std::string postCode;  // CP
    std::string town;      // Ville
    std::string phone;     // Tel
    std::string email;     // ID
    std::string password;  // Psw, the identifier the gateway issued

    // Reads the nine values (missing ones read and are created empty).
    static MessagingAccount Read();
    // Writes the seven holder values, then ID and Psw through WriteGatewayLogin.
    void Write() const;
};

// True when the account e-mail and the identifier are both there.
bool IsSubscribed();
// Reads ID and Psw (unprotected; empty when it cannot be).
void ReadGatewayLogin(std::string& email, std::string& password);
// Writes ID and, protected, Psw. An identifier that cannot be protected is
// not written (it is never kept in clear).
void WriteGatewayLogin(const std::string& email, const std::string& password);
